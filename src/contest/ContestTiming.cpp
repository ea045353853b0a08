/*
 * Turns the contest's UTC records and the time block length into whole milliseconds from a
 * day-count origin, and answers the timing questions from them. These are how long until the start
 * or since the end, which block is running, and whether a QSO is still blacked out or falls in the
 * current block. DateTimeValue is a fractional day count that toMs and fromMs convert, and every
 * comparison is done on milliseconds. tickNowMs reuses the last clock reading kept in st_.UTCTime,
 * while freshNowMs reads the clock first. DetermineContestTimes sets st_.ConstestState for the
 * rest of the program.
 */
#include "contest/ContestTiming.h"

#include "core/Ports.h"
#include "core/TimeTexts.h"
#include "platform/Clock.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace qeb {

namespace {

// One DateTimeValue unit is one day.
constexpr std::int64_t kMsPerDay = 86400000;
// The day count passed to STRContestdaytime must fit its 16-bit field.
constexpr std::int64_t kMaxDays = 65535;

const QString kError = QStringLiteral("Error");
const QString kErrorTitle = QStringLiteral("QEB Contest error");

// Day 0 of DateTimeValue, so midnight of the next day is 1.0.
const QDate kDayZero(1899, 12, 30);

std::int64_t toMs(DateTimeValue value)
{
    // Rounding to the nearest millisecond makes 0.0625 day exactly 5400000 despite floating-point
    // error.
    return std::llround(value * static_cast<double>(kMsPerDay));
}

DateTimeValue fromMs(std::int64_t ms)
{
    return static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

// Milliseconds since the day-count origin, straight from the record's fields (no rounding).
std::optional<std::int64_t> recordMs(const UtcRecord& r)
{
    // Calendar-invalid records, such as February 30 or hour 24, give nullopt, and so does a year
    // outside 1..9999.
    if (r.year < 1 || r.year > 9999 || !QDate::isValid(r.year, r.month, r.day)
        || !QTime::isValid(r.hour, r.minute, r.second, r.millisecond))
        return std::nullopt;
    const std::int64_t days = kDayZero.daysTo(QDate(r.year, r.month, r.day));
    // Days before the origin come out negative.
    return days * kMsPerDay + QTime(r.hour, r.minute, r.second, r.millisecond).msecsSinceStartOfDay();
}

// HH, MM, SS of the time of day of a non-negative span.
struct TimeOfDay {
    std::uint16_t hours;
    std::uint16_t minutes;
    std::uint16_t seconds;
};

// Drops whole days: 90061000 ms (1 d 1 h 1 min 1 s) gives 1, 1, 1.
TimeOfDay timeOfDay(std::int64_t absMs)
{
    const std::int64_t ms = absMs % kMsPerDay;
    return {static_cast<std::uint16_t>(ms / 3600000), static_cast<std::uint16_t>((ms / 60000) % 60),
            static_cast<std::uint16_t>((ms / 1000) % 60)};
}

QString timeOfDayText(std::int64_t ms)
{
    // The sign and whole days are dropped, so 25 hours reads "01:00:00".
    const TimeOfDay t = timeOfDay(ms < 0 ? -ms : ms);
    return FixTimeStr(t.hours) + QLatin1Char(':') + FixTimeStr(t.minutes) + QLatin1Char(':') + FixTimeStr(t.seconds);
}

// DD:HH:MM:SS of a span, or nullopt when the day count does not fit 16 bits.
std::optional<QString> dayAndTimeText(std::int64_t ms)
{
    // Only the magnitude is shown; callers pick the wording, such as "left" or "since", from the
    // direction.
    const std::int64_t absMs = ms < 0 ? -ms : ms;
    const std::int64_t days = absMs / kMsPerDay;
    if (days > kMaxDays)
        return std::nullopt;
    const TimeOfDay t = timeOfDay(absMs);
    return STRContestdaytime(static_cast<std::uint16_t>(days), t.hours, t.minutes, t.seconds);
}

// The contest period cut into blocks: [start, end], each block `length` ms long, the last
// one closed at the end.
struct BlockGrid {
    std::int64_t start;
    std::int64_t end;
    std::int64_t length;

    // Index of the block holding `ms`, or nullopt outside the contest period.
    std::optional<std::int64_t> indexAt(std::int64_t ms) const
    {
        if (ms < start || ms > end)
            return std::nullopt;
        std::int64_t k = (ms - start) / length;
        if (end > start) // the end instant belongs to the last block, not to a new one
            k = std::min(k, (end - start - 1) / length);
        return k;
    }
};

// Null when the length is zero or negative, or when either contest record is invalid.
std::optional<BlockGrid> blockGrid(const SharedState& st, DateTimeValue blackout)
{
    const std::int64_t length = toMs(blackout);
    const auto start = recordMs(st.conteststartsUTC);
    const auto end = recordMs(st.contestendsUTC);
    if (length <= 0 || !start || !end)
        return std::nullopt;
    return BlockGrid{*start, *end, length};
}

// Trims and parses in base 10: " 07 " gives 7, while "7a", "-1" and "70000" give nullopt.
std::optional<std::uint16_t> toField(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok, 10);
    if (!ok || v < 0 || v > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(v);
}

} // namespace

QString FixTimeStr(std::uint16_t n)
{
    // 7 gives "07", while 100 stays "100".
    return n <= 9 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

QString CreateTimeleftString(DateTimeValue span)
{
    return timeOfDayText(toMs(span));
}

QString STRContestdaytime(std::uint16_t days, std::uint16_t hours, std::uint16_t minutes, std::uint16_t seconds)
{
    const QChar colon(QLatin1Char(':'));
    return FixTimeStr(days) + colon + FixTimeStr(hours) + colon + FixTimeStr(minutes) + colon + FixTimeStr(seconds);
}

// 0 h 0 min is accepted and gives 0.0, but FindcurrentTimeblock refuses a zero length.
std::optional<DateTimeValue> EncodeTimeBlock(std::uint16_t hours, std::uint16_t minutes)
{
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return fromMs(hours * std::int64_t{3600000} + minutes * std::int64_t{60000});
}

std::optional<DateTimeValue> UtcRecordToDateTime(const UtcRecord& utc)
{
    const auto ms = recordMs(utc);
    if (!ms)
        return std::nullopt;
    return fromMs(*ms);
}

// Only the 0..65535 range is checked here; calendar validity is left to recordMs. The first bad
// field is traced by name and ends the parse with a default record, discarding fields already
// read.
UtcRecord StrtoUTCtime(const QString& year, const QString& month, const QString& day, const QString& hour,
                       const QString& minute, const QString& second, TracePort& trace)
{
    struct Field {
        const QString& text;
        std::uint16_t UtcRecord::*member;
        const char* name;
    };
    const Field fields[] = {
        {year, &UtcRecord::year, "Year"},   {month, &UtcRecord::month, "Month"},  {day, &UtcRecord::day, "Day"},
        {hour, &UtcRecord::hour, "Hour"},   {minute, &UtcRecord::minute, "Min"}, {second, &UtcRecord::second, "Sec"},
    };
    UtcRecord r;
    for (const Field& f : fields) {
        const auto v = toField(f.text);
        if (!v) {
            trace.showdebugline(kError, QStringLiteral(" in ") + QLatin1String(f.name));
            return UtcRecord{};
        }
        r.*f.member = *v;
    }
    return r;
}

std::optional<DateTimeValue> StrtoAYtime(const QString& year, const QString& month, const QString& day,
                                         const QString& hour, const QString& minute, const QString& second,
                                         TracePort& trace)
{
    return UtcRecordToDateTime(StrtoUTCtime(year, month, day, hour, minute, second, trace));
}

// The contest state starts at 0 until DetermineContestTimes has run.
ContestTiming::ContestTiming(SharedState& state, const Clock& clock, TracePort& trace, DialogPort& dialogs)
    : st_(state), clock_(clock), trace_(trace), dialogs_(dialogs)
{
    st_.ConstestState = 0;
}

std::optional<std::int64_t> ContestTiming::tickNowMs()
{
    // Reuses the reading already in st_.UTCTime and asks the clock only when that record is not
    // yet valid.
    auto now = recordMs(st_.UTCTime);
    if (!now) // no tick has read the clock yet
        now = freshNowMs();
    if (now)
        Nowtime = fromMs(*now);
    return now;
}

std::optional<std::int64_t> ContestTiming::freshNowMs()
{
    // Misc_maketimestring is expected to refresh st_.UTCTime, which is then read back.
    Misc_maketimestring(st_, clock_);
    return recordMs(st_.UTCTime);
}

// States are 0 for an error, 1 before the start, 2 running and 3 ended. The text shows
// DD:HH:MM:SS.
QString ContestTiming::DetermineContestTimes()
{
    const auto now = tickNowMs();
    const auto start = recordMs(st_.conteststartsUTC);
    if (!start || !now) {
        const QString text = QStringLiteral("Error in start time");
        st_.ConstestState = 0;
        dialogs_.AskQuestion(kErrorTitle, text, false, st_.clError);
        return text;
    }
    StartTdateandTime = fromMs(*start);
    timedifference = fromMs(*start - *now);
    const auto toStart = dayAndTimeText(*start - *now);
    // A span over kMaxDays days returns an error text and leaves ConstestState as it was.
    if (!toStart)
        return QStringLiteral("Error in Start time ");
    if (*now < *start) {
        st_.ConstestState = 1;
        return QStringLiteral("Time to start ") + *toStart;
    }

    const auto end = recordMs(st_.contestendsUTC);
    if (!end) {
        const QString text = QStringLiteral("Error in end time");
        st_.ConstestState = 0;
        dialogs_.AskQuestion(kErrorTitle, text, false, st_.clError);
        return text;
    }
    EndTdateandTime = fromMs(*end);
    timedifference = fromMs(*now - *end);
    const auto sinceEnd = dayAndTimeText(*now - *end);
    if (!sinceEnd)
        return QStringLiteral("Error in End time ");
    // The end instant itself still counts as running. "Time left" shows the magnitude of now minus
    // end.
    if (*now <= *end) {
        st_.ConstestState = 2;
        return QStringLiteral("Time left ") + *sinceEnd;
    }
    st_.ConstestState = 3;
    return QStringLiteral("Time since ended ") + *sinceEnd;
}

// Outside the contest period, StartTdateandTime and EndTdateandTime are still set, but
// BlockEndTime and StrTimeleftinblock keep their old values.
void ContestTiming::FindcurrentTimeblock()
{
    if (toMs(Blackouttime) <= 0) {
        trace_.showdebugline(kError, QStringLiteral("Encoding Blackoutime, Value = 0 "));
        return;
    }
    const auto grid = blockGrid(st_, Blackouttime);
    const auto now = tickNowMs();
    if (!grid || !now)
        return;
    StartTdateandTime = fromMs(grid->start);
    EndTdateandTime = fromMs(grid->end);
    const auto k = grid->indexAt(*now);
    if (!k)
        return;
    const std::int64_t blockStart = grid->start + *k * grid->length;
    BlockEndTime = fromMs(blockStart + grid->length);
    // The origin falls on a midnight, so this is the block's UTC clock time, for example " Block
    // started at 14:00:00".
    StrTimeleftinblock = QStringLiteral(" Block started at ") + timeOfDayText(blockStart);
}

bool ContestTiming::IsQSOBlackedout(const QString& year, const QString& month, const QString& day,
                                    const QString& hour, const QString& minute, const QString& second,
                                    bool* converted)
{
    // *converted is false when the QSO fields cannot be parsed. With a QSO at 12:00:00, a
    // 30-minute blackout and now at 12:10:00, the result is true and STRblackOutEndsIn is
    // "00:20:00".
    const auto now = freshNowMs();
    const auto qso = recordMs(StrtoUTCtime(year, month, day, hour, minute, second, trace_));
    if (converted)
        *converted = qso.has_value();
    STRblackOutEndsIn.clear();
    if (!now || !qso)
        return false;
    // Once the blackout has fully passed, or the QSO cannot be read, the text stays cleared.
    const std::int64_t ends = *qso + toMs(Blackouttime);
    if (ends <= *now)
        return false;
    STRblackOutEndsIn = timeOfDayText(ends - *now);
    return true;
}

// True only when both now and the QSO lie inside the contest period and in the same block.
bool ContestTiming::IsQSOwithintimeBlock(DateTimeValue qso)
{
    const auto now = freshNowMs();
    const auto grid = blockGrid(st_, Blackouttime);
    if (!now || !grid)
        return false;
    const auto current = grid->indexAt(*now);
    const auto ofQso = grid->indexAt(toMs(qso));
    return current && ofQso && *current == *ofQso;
}

bool ContestTiming::IsQSOwithintimeBlock(const QString& year, const QString& month, const QString& day,
                                         const QString& hour, const QString& minute, const QString& second,
                                         bool* converted)
{
    // A QSO that cannot be parsed reports false, and *converted tells it apart from a QSO in
    // another block.
    const auto qso = StrtoAYtime(year, month, day, hour, minute, second, trace_);
    if (converted)
        *converted = qso.has_value();
    return qso && IsQSOwithintimeBlock(*qso);
}

} // namespace qeb
