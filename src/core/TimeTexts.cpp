/*
 * Band names and frequency ranges, UTC time and date texts, call and digit tests, and conversions
 * between QDateTime and the day-count and UtcRecord forms. The three UTC text functions go through
 * readUtc, which reads the clock once per call and stores that instant in st.UTCTime before
 * formatting, so st.UTCTime matches the text just returned.
 */
#include "core/TimeTexts.h"

#include "platform/Clock.h"

#include <cmath>

namespace qeb {

QStringList allBandNames()
{
    return {QStringLiteral("160"), QStringLiteral("80"), QStringLiteral("60"), QStringLiteral("40"),
            QStringLiteral("30"),  QStringLiteral("20"), QStringLiteral("17"), QStringLiteral("15"),
            QStringLiteral("12"),  QStringLiteral("10"), QStringLiteral("6"),  QStringLiteral("4"),
            QStringLiteral("2"),   QStringLiteral("70c"), QStringLiteral("23c")};
}

QStringList entryPanelBandList()
{
    return {QStringLiteral("23c"), QStringLiteral("70c"), QStringLiteral("2"),  QStringLiteral("4"),
            QStringLiteral("6"),   QStringLiteral("10"),  QStringLiteral("12"), QStringLiteral("15"),
            QStringLiteral("17"),  QStringLiteral("20"),  QStringLiteral("30"), QStringLiteral("40"),
            QStringLiteral("80"),  QStringLiteral("160")};
}

QStringList contestBandList(const SharedState& st)
{
    // The order is fixed, from 23c down to 160. Only the ten bands that have a switch here can
    // appear, and a switch that is off drops its band.
    const std::pair<bool, const char*> bands[] = {
        {st.bands23c, "23c"}, {st.bands70c, "70c"}, {st.bands2, "2"},   {st.bands6, "6"},   {st.bands10, "10"},
        {st.bands15, "15"},   {st.bands20, "20"},   {st.bands40, "40"}, {st.bands80, "80"}, {st.bands160, "160"},
    };
    QStringList chosen;
    for (const auto& [on, name] : bands)
        if (on)
            chosen << QString::fromLatin1(name);
    return chosen;
}

QString MISC_determineband(double f)
{
    struct Range {
        double low;
        double high;
        const char* band;
    };
    // The loop walks this table in order and returns the first range with low <= f < high. So
    // 14.074 gives "20", exactly 15.0 gives empty, and a frequency between ranges such as 2.5
    // gives empty.
    static constexpr Range ranges[] = {
        {1, 2, "160"},   {3, 4, "80"},     {5, 6, "60"},    {7, 8, "40"},     {10, 11, "30"},
        {14, 15, "20"},  {18, 20, "17"},   {21, 22, "15"},  {24, 25, "12"},   {28, 30, "10"},
        {50, 56, "6"},   {70, 74, "4"},    {144, 148, "2"}, {420, 450, "70c"}, {1280, 1300, "23c"},
    };
    for (const Range& r : ranges)
        if (f >= r.low && f < r.high)
            return QString::fromLatin1(r.band);
    return {};
}

QString normaliseBandName(const QString& band)
{
    // Trims, drops one trailing M or m, then lowers a trailing C. "70CM" becomes "70C" and then
    // "70c"; lowercase "70cm" already ends in c after the chop.
    QString b = band.trimmed();
    if (b.endsWith(QLatin1Char('M'), Qt::CaseInsensitive))
        b.chop(1);
    if (b.endsWith(QLatin1Char('C')))
        b[b.size() - 1] = QLatin1Char('c');
    return b;
}

static QDateTime readUtc(SharedState& st, const Clock& clock)
{
    // toUTC normalises whatever time spec the clock returns, so st.UTCTime and the returned value
    // are both UTC.
    const QDateTime now = clock.utcNow().toUTC();
    st.UTCTime = toUtcRecord(now);
    return now;
}

QString Misc_maketimestring(SharedState& st, const Clock& clock)
{
    const QTime t = readUtc(st, clock).time();
    return converttodate(t.hour()) + QLatin1Char(':') + converttodate(t.minute()) + QLatin1Char(':')
        + converttodate(t.second());
}

QString Misc_makehhmmtring(SharedState& st, const Clock& clock)
{
    const QTime t = readUtc(st, clock).time();
    return converttodate(t.hour()) + converttodate(t.minute());
}

QString Misc_makedatestring(SharedState& st, const Clock& clock, const QString& separator)
{
    const QDate d = readUtc(st, clock).date();
    return QString::number(d.year()) + separator + converttodate(d.month()) + separator + converttodate(d.day());
}

QString converttodate(int n)
{
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

bool IsNumericEntry(const QString& text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString Miscrootcall(const QString& call)
{
    // The root is everything before the first slash. A dash is looked for only when there is no
    // slash, so "CALL/P" and "CALL-1" both give "CALL".
    qsizetype p = call.indexOf(QLatin1Char('/'));
    if (p < 0)
        p = call.indexOf(QLatin1Char('-'));
    return p < 0 ? call : call.left(p);
}

static const QDate kDayZero(1899, 12, 30);

DateTimeValue toDateTimeValue(const QDateTime& dateTime)
{
    // Whole days from kDayZero plus the time of day as a fraction: 1900-01-01 12:00 gives 2 + 0.5
    // = 2.5. The date-time's own time zone is not converted.
    const double days = static_cast<double>(kDayZero.daysTo(dateTime.date()));
    const double fraction = dateTime.time().msecsSinceStartOfDay() / 86400000.0;
    return days + fraction;
}

QDateTime fromDateTimeValue(DateTimeValue value)
{
    // floor keeps the fraction non-negative even for negative values: -0.25 gives day -1 plus
    // 0.75, which is 1899-12-29 18:00 UTC. Rounding to whole milliseconds absorbs the double's
    // error.
    const double days = std::floor(value);
    const qint64 ms = std::llround((value - days) * 86400000.0);
    return QDateTime(kDayZero.addDays(static_cast<qint64>(days)), QTime(0, 0), Qt::UTC).addMSecs(ms);
}

UtcRecord toUtcRecord(const QDateTime& utc)
{
    const QDate d = utc.date();
    const QTime t = utc.time();
    UtcRecord r;
    r.year = static_cast<std::uint16_t>(d.year());
    r.month = static_cast<std::uint16_t>(d.month());
    // Qt numbers the days Monday 1 to Sunday 7. The modulo maps only Sunday to 0 and leaves Monday
    // to Saturday at 1 to 6.
    r.dayOfWeek = static_cast<std::uint16_t>(d.dayOfWeek() % 7); // Sunday = 0
    r.day = static_cast<std::uint16_t>(d.day());
    r.hour = static_cast<std::uint16_t>(t.hour());
    r.minute = static_cast<std::uint16_t>(t.minute());
    r.second = static_cast<std::uint16_t>(t.second());
    r.millisecond = static_cast<std::uint16_t>(t.msec());
    return r;
}

} // namespace qeb
