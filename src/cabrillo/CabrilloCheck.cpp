/*
 * Checks a log against what a Cabrillo log robot expects and returns one finding line per problem.
 * The header is checked first from SharedState and CabrilloHeader: the station call, the contest
 * name, each CATEGORY line the layout writes, and ASCII in every header line. The QSO pass then
 * copies the rows the writer keeps into a separate LogGrid with its own CallIndex, so that the
 * duplicate check sees only the entry; two vectors map rows between that copy and the grid. Each
 * remaining grid row is checked for its call, time, exchange, mode, frequency, ASCII and
 * duplicates, and each of its findings is prefixed with the row, call, date and time.
 */
#include "cabrillo/CabrilloCheck.h"

#include "cabrillo/CabrilloWriter.h"
#include "contest/ContestTiming.h"
#include "contest/DupeCheck.h"
#include "core/LogGrid.h"
#include "core/SharedState.h"
#include "core/TimeTexts.h"

#include <QDateTime>

#include <cmath>
#include <optional>

namespace qeb {

namespace {

// Milliseconds in one day, used to turn day counts and day fractions into milliseconds.
constexpr double kDayMs = 86'400'000.0;
constexpr double kUnixEpochDays = 25569.0; // 1970-01-01 as a day count

// Converts a UTC record to milliseconds since 1970 by way of a day count. For example, 25570.5 is
// 1.5 days after kUnixEpochDays, which gives 129,600,000 ms. The result is empty when the record
// does not convert, and llround rounds to the nearest millisecond.
std::optional<std::int64_t> utcMs(const UtcRecord& utc)
{
    const std::optional<DateTimeValue> v = UtcRecordToDateTime(utc);
    if (!v)
        return std::nullopt;
    return std::llround((*v - kUnixEpochDays) * kDayMs);
}

// Formats milliseconds as the UTC text used in the period findings; for example, 0 gives
// "1970-01-01 0000".
QString msText(std::int64_t ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HHmm"));
}

// True when every UTF-16 unit is 7-bit; an empty text passes.
bool isAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 127)
            return false;
    return true;
}

// Accepts only ASCII letters of either case, digits and '/'; an empty call passes here.
bool isCabrilloCall(const QString& call)
{
    for (QChar c : call) {
        const char16_t u = c.unicode();
        if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '/'))
            return false;
    }
    return true;
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Ties a CATEGORY tag to the SharedState flag that says whether its line is written and to the
// header field that holds its value, so that one loop checks all eight.
struct Category {
    const char* tag;
    bool SharedState::*written;
    QString CabrilloHeader::*value;
};

// In the order of the header.
const Category kCategories[] = {
    {"CATEGORY-STATION", &SharedState::Flag_CabrilloCatStation, &CabrilloHeader::catStation},
    {"CATEGORY-OPERATOR", &SharedState::Flag_CabrilloCatOperator, &CabrilloHeader::catOperator},
    {"CATEGORY-ASSISTED", &SharedState::Flag_CabrilloCatAssisted, &CabrilloHeader::catAssisted},
    {"CATEGORY-BAND", &SharedState::Flag_CabrilloCatBand, &CabrilloHeader::catBand},
    {"CATEGORY-POWER", &SharedState::Flag_CabrilloCatPower, &CabrilloHeader::catPower},
    {"CATEGORY-MODE", &SharedState::Flag_CabrilloCatMode, &CabrilloHeader::catMode},
    {"CATEGORY-TRANSMITTER", &SharedState::Flag_CabrilloCattX, &CabrilloHeader::catTransmitter},
    {"CATEGORY-OVERLAY", &SharedState::Flag_CabrilloCatOverlay, &CabrilloHeader::catOverlay},
};

// One side of the exchange (sent or received) as the layout writes it.
struct ExchangeSide {
    const char* word; // "sent" or "received"
    // Grid column of this side's report; cellColumn holds the serial number and the exchange
    // together.
    int reportColumn;
    int cellColumn;
    // Layout flags that say which of the report, serial number and exchange are written for this
    // side.
    bool SharedState::*report;
    bool SharedState::*number;
    bool SharedState::*exchange;
};

const ExchangeSide kSides[] = {
    {"sent", Coltx, colstx, &SharedState::FlagCabrilloTXreport, &SharedState::FlagCabrilloTXnumber,
     &SharedState::FlagCabrilloTXexchange},
    {"received", Colrx, colSrx, &SharedState::FlagCabrilloRXReport, &SharedState::FlagCabrilloRXnumber,
     &SharedState::FlagCabrilloRXexchange},
};

// Adds the findings for one side of a row. The report counts only when it is written and blank.
// When both number and exchange are written, the cell is split and each missing part is reported.
// When just one is written, only a blank cell counts, and the finding is named after whichever
// flag is on.
void checkExchange(const SharedState& st, const LogGrid& grid, int r, const ExchangeSide& side, QStringList& out)
{
    const QString word = QString::fromLatin1(side.word);
    if (st.*side.report && grid.cell(side.reportColumn, r).trimmed().isEmpty())
        out << QStringLiteral("no ") + word + QStringLiteral(" report");
    const bool numberOn = st.*side.number;
    const bool exchangeOn = st.*side.exchange;
    const QString& cell = grid.cell(side.cellColumn, r);
    if (numberOn && exchangeOn) {
        const CabrilloExchange parts = splitCabrilloExchange(cell);
        if (parts.number.isEmpty())
            out << QStringLiteral("no ") + word + QStringLiteral(" serial number");
        if (parts.exchange.isEmpty())
            out << QStringLiteral("no ") + word + QStringLiteral(" exchange");
    } else if ((numberOn || exchangeOn) && cell.trimmed().isEmpty()) {
        out << QStringLiteral("no ") + word + (numberOn ? QStringLiteral(" serial number") : QStringLiteral(" exchange"));
    }
}

} // namespace

// Looks the tag up case-insensitively and splits its allowed values at spaces, so "category-power"
// gives HIGH, LOW and QRP. An unknown tag gives an empty list, which makes any value for it a
// finding in the caller.
QStringList cabrillo3CategoryValues(const QString& tag)
{
    struct Allowed {
        const char* tag;
        const char* values;
    };
    static constexpr Allowed table[] = {
        {"CATEGORY-ASSISTED", "ASSISTED NON-ASSISTED"},
        {"CATEGORY-BAND", "ALL 160M 80M 40M 20M 15M 10M 6M 4M 2M 222 432 902 1.2G 2.3G 3.4G 5.7G 10G 24G 47G 75G "
                          "122G 134G 241G LIGHT VHF-3-BAND VHF-FM-ONLY"},
        {"CATEGORY-MODE", "CW DIGI FM RTTY SSB MIXED"},
        {"CATEGORY-OPERATOR", "SINGLE-OP MULTI-OP CHECKLOG"},
        {"CATEGORY-POWER", "HIGH LOW QRP"},
        {"CATEGORY-STATION", "DISTRIBUTED FIXED MOBILE PORTABLE ROVER ROVER-LIMITED ROVER-UNLIMITED EXPEDITION HQ "
                             "SCHOOL EXPLORER"},
        {"CATEGORY-TIME", "6-HOURS 8-HOURS 12-HOURS 24-HOURS"},
        {"CATEGORY-TRANSMITTER", "ONE TWO LIMITED UNLIMITED SWL"},
        {"CATEGORY-OVERLAY", "CLASSIC ROOKIE TB-WIRES YOUTH NOVICE-TECH OVER-50"},
    };
    for (const Allowed& a : table)
        if (tag.compare(QLatin1String(a.tag), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(a.values).split(QLatin1Char(' '));
    return {};
}

// Findings come in a fixed order: all header findings, then each grid row in turn, with a row's
// findings in the order they are checked.
QStringList checkCabrilloEntry(const SharedState& st, const CabrilloHeader& header, const LogGrid& grid)
{
    QStringList findings;

    // --- Header
    const QString headerPrefix = QStringLiteral("Header: ");
    const QString call = st.Mycall.trimmed();
    // The literal CALLSIGN counts as unset, like an empty call; only a call that is set is checked
    // for characters.
    if (call.isEmpty() || call == QLatin1String("CALLSIGN"))
        findings << headerPrefix + QStringLiteral("the station call (CALLSIGN) is not set");
    else if (!isCabrilloCall(call))
        findings << headerPrefix + QStringLiteral("the station call ") + quoted(call) +
                        QStringLiteral(" holds characters Cabrillo does not allow (only A-Z, 0-9 and /)");
    if (st.ContestName.trimmed().isEmpty())
        findings << headerPrefix + QStringLiteral("the contest name (CONTEST) is empty");
    for (const Category& c : kCategories) {
        // A category the layout does not write cannot be wrong.
        if (!(st.*c.written))
            continue;
        const QString tag = QString::fromLatin1(c.tag);
        const QString value = (header.*c.value).trimmed();
        // Matching ignores case, and an empty value is never in the list, so a category that is
        // written but blank is reported.
        if (!cabrillo3CategoryValues(tag).contains(value, Qt::CaseInsensitive))
            findings << headerPrefix + tag + QLatin1Char(' ') + quoted(value) +
                            QStringLiteral(" is not a Cabrillo 3.0 category; allowed: ") +
                            cabrillo3CategoryValues(tag).join(QStringLiteral(", "));
    }
    // Every header line the writer would produce must be ASCII, not only the lines checked above.
    for (const QString& line : cabrilloHeaderLines(st, header))
        if (!isAscii(line))
            findings << headerPrefix + quoted(line) + QStringLiteral(" holds characters outside ASCII");

    // --- QSOs
    const std::optional<std::int64_t> start = utcMs(st.conteststartsUTC);
    const std::optional<std::int64_t> end = utcMs(st.contestendsUTC);

    // The entry as log checkers see it: the written QSOs only, in row order. Duplicates are
    // decided among them, each QSO against those before it at its own time.
    LogGrid entry;
    // Index 0 is a placeholder, so entryRow[e] is the grid row of entry row e from 1 up.
    std::vector<int> entryRow(1, 0); // entry row -> grid row
    // Zero marks a grid row that is not in the entry.
    std::vector<int> gridToEntry(static_cast<size_t>(grid.RowCount()), 0);
    entry.reserve(grid.RowCount());
    // Starting at two rows and growing by one before each copy puts the n-th kept QSO at entry row
    // n and leaves one row after the last. For example, after the first copy the count is 3 and
    // the QSO sits in row 1.
    entry.setRowCount(2);
    for (int r = 1; r <= grid.qsoCount(); ++r) {
        // These are the same tests the checking loop below applies first, so every row that
        // reaches the duplicate check has a nonzero entry row.
        if (isDeletedRow(grid, r) || !cabrilloOmissionReason(grid, r).isEmpty())
            continue;
        entry.setRowCount(entry.RowCount() + 1);
        entry.setRow(entry.RowCount() - 2, grid.row(r));
        gridToEntry[static_cast<size_t>(r)] = static_cast<int>(entryRow.size());
        entryRow.push_back(r);
    }
    // The index is built after the copy is complete, so it covers the entry only.
    CallIndex index(entry);
    const DupeRules rules = DupeRules::of(st);
    DupeTimes times;
    // The block is a day fraction; for example, 0.5 day becomes 43,200,000 ms. When it does not
    // encode, blockMs keeps its default.
    if (const std::optional<DateTimeValue> block = EncodeTimeBlock(static_cast<std::uint16_t>(st.Blockhh),
                                                                   static_cast<std::uint16_t>(st.Blockmm)))
        times.blockMs = std::llround(*block * kDayMs);
    // Without a readable start, the contest start is taken as 0 ms.
    times.contestStartMs = start.value_or(0);

    for (int r = 1; r <= grid.qsoCount(); ++r) {
        if (isDeletedRow(grid, r))
            continue;
        const QString qsoCall = grid.cell(Colcall, r).trimmed();
        // Built only for a row with findings: most rows have none.
        const auto prefix = [&] {
            // Gives the row number, the call (or "(no call)" when it is blank), and the trimmed
            // date and time cells.
            return QStringLiteral("Row %1, %2 %3 %4: ")
                .arg(r)
                .arg(qsoCall.isEmpty() ? QStringLiteral("(no call)") : qsoCall, grid.cell(Coldate, r).trimmed(),
                     grid.cell(Coltime, r).trimmed());
        };
        // A QSO the writer leaves out is reported as that and nothing else.
        if (const QString reason = cabrilloOmissionReason(grid, r); !reason.isEmpty()) {
            // An omitted row gets this one finding and skips every other check.
            findings << prefix() + QStringLiteral("left out of the entry: ") + reason;
            continue;
        }
        QStringList row;
        if (!isCabrilloCall(qsoCall))
            row << QStringLiteral("the call holds characters Cabrillo does not allow (only A-Z, 0-9 and /)");

        // An unreadable time is reported once. The start and end checks need both bounds, and a
        // QSO exactly at either bound passes because the tests are strict.
        const std::optional<std::int64_t> at = qsoTimeMs(grid, r);
        if (!at)
            row << QStringLiteral("the date or time does not read as YYYY/MM/DD and HHMM");
        else if (start && end && *at < *start)
            row << QStringLiteral("before the contest start (") + msText(*start) + QLatin1Char(')');
        else if (start && end && *at > *end)
            row << QStringLiteral("after the contest end (") + msText(*end) + QLatin1Char(')');

        for (const ExchangeSide& side : kSides)
            checkExchange(st, grid, r, side, row);
        // The mode is checked only when the layout writes it; the Cabrillo code is derived from
        // the mode cell before it is tested.
        if (st.FlagCabrilloMode) {
            const QString code = cabrilloModeCode(grid.cell(ColMode, r));
            if (!isCabrilloModeCode(code))
                row << QStringLiteral("the mode ") + quoted(code) +
                           QStringLiteral(" has no Cabrillo code (CW, PH, FM, RY, DG)");
        }
        // There are three cases, and the first that matches wins: no usable frequency or band at
        // all; a non-empty frequency that reads as nothing or 0; and a readable frequency whose
        // band differs from the logged band.
        if (st.FlagCabrilloFreq) {
            const QString cell = grid.cell(colfreq, r).trimmed();
            const QString kHz = FudgeTheDefaultfreq(cell);
            // Comparing with the default for an empty text detects that neither the cell nor the
            // band supplied a frequency.
            if (cabrilloFrequency(cell, grid.cell(Colband, r)) == setTheDefaultfreq(QString()))
                row << QStringLiteral("no frequency and no known band; the frequency is written as 000000");
            else if (!cell.isEmpty() && (kHz.isEmpty() || kHz == QLatin1String("0")))
                row << QStringLiteral("the frequency ") + quoted(cell) +
                           QStringLiteral(" does not read; the band's frequency is written");
            else if (!cell.isEmpty()) {
                // A band changed without the frequency (or the other way round): the sponsor's
                // checker takes the frequency and counts the QSO on the other band.
                const QString band = normaliseBandName(grid.cell(Colband, r).trimmed());
                // The written frequency divided by 1000 picks the band. A mismatch is reported
                // only when both the logged band and the derived band are known.
                const QString bandOfFrequency =
                    MISC_determineband(cabrilloFrequency(cell, band).toLongLong() / 1000.0);
                if (!band.isEmpty() && !bandOfFrequency.isEmpty() && bandOfFrequency != band)
                    row << QStringLiteral("the frequency ") + quoted(cell) + QStringLiteral(" lies on the ")
                               + bandOfFrequency + QStringLiteral(" band, the QSO is logged on ") + band;
            }
        }
        // The whole QSO line is checked as the writer builds it, so text in any written column
        // counts.
        if (!isAscii(createQSOline(grid, r, st)))
            row << QStringLiteral("the QSO line holds characters outside ASCII");

        // This grid row's entry row; it is nonzero because omitted and deleted rows were skipped
        // above.
        const int e = gridToEntry[static_cast<size_t>(r)];
        // Each QSO is judged at its own time for time-based duplicate rules; an unreadable time
        // counts as 0 ms.
        times.nowMs = at.value_or(0);
        // The call, band and mode are read from the entry copy, which holds the same row data as
        // the grid.
        const DupeVerdict v = checkforduplicateQSO(index, entry, entry.cell(Colcall, e), entry.cell(Colband, e),
                                                   entry.cell(ColMode, e), rules, times, e);
        // The earlier entry row is mapped back to the grid row number that the operator sees.
        if (v.duplicate && v.dupeRow > 0) {
            const int first = entryRow[static_cast<size_t>(v.dupeRow)];
            row << QStringLiteral("duplicate of row %1 under the contest's rules; log checkers score it zero "
                                  "(mark it D to leave it out)")
                       .arg(first);
        }
        for (const QString& f : row)
            findings << prefix() + f;
    }
    return findings;
}

} // namespace qeb
