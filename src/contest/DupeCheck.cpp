/*
 * Decides whether a typed call repeats an earlier QSO, and drives the main window's search.
 * CallIndex keeps every logged call in capitals in one shared character buffer, with two sorted
 * entry vectors that point into it by offset. checkforduplicateQSO asks the index for the call's
 * rows and keeps those before beforeRow, newest first. decideAgainst then applies the band, mode
 * and phone/CW filters and the blackout or time-block window, on millisecond times from
 * dupeTimesNow. DupeChecker clears the last search, runs that decision, copies and marks the rows
 * found, writes debug trace lines and returns the panel colour.
 */
#include "contest/DupeCheck.h"

#include "contest/ContestTiming.h"
#include "core/LogGrid.h"
#include "core/Ports.h"
#include "platform/Clock.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace qeb {

namespace {

constexpr std::int64_t kDayMs = 86'400'000;
// Day counts start at 1899-12-30; 1970-01-01 is day 25569.
constexpr std::int64_t kUnixEpochDay = 25'569;

std::int64_t dayCountToMs(DateTimeValue days)
{
    // Rounds to whole milliseconds before moving the origin. Day 25569.5 gives 2,209,204,800,000 -
    // 2,209,161,600,000 = 43,200,000, which is noon on the first Unix day.
    return std::llround(days * kDayMs) - kUnixEpochDay * kDayMs;
}

bool isPhone(const QString& mode)
{
    // Exact, case-sensitive match: "usb" or "CW" is not phone.
    return mode == QLatin1String("LSB") || mode == QLatin1String("USB") || mode == QLatin1String("SSB") ||
           mode == QLatin1String("FM");
}

// Floor division, so that blocks before the contest start count too.
std::int64_t blockOf(std::int64_t t, const DupeTimes& times)
{
    const std::int64_t d = t - times.contestStartMs;
    // Needs blockMs > 0; decideAgainst returns before any call when it is not. With 1-hour blocks
    // (3,600,000) from start 0, t = 5,400,000 gives block 1 and t = -1 gives -((1 + 3,599,999) /
    // 3,600,000) = -1. Truncating division would put that last millisecond before the start into
    // block 0.
    return d >= 0 ? d / times.blockMs : -((-d + times.blockMs - 1) / times.blockMs);
}

// The form a call is indexed and looked up in. A call already in capitals (every call typed in
// this program) comes back shared, without a copy.
QString callKey(const QString& call)
{
    return call.toUpper();
}

QString timeOfDay(std::int64_t ms)
{
    // Formatted in UTC, so the block end shown matches the log's UTC times.
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CallIndex

namespace {

// The first four code units of a call, padded with 0 (which keeps the order of the calls).
std::uint64_t headOf(QStringView call)
{
    std::uint64_t head = 0;
    for (qsizetype i = 0; i < 4; ++i)
        head = (head << 16) | (i < call.size() ? call[i].unicode() : 0u);
    return head;
}

} // namespace

// Entries hold an offset into keys_, not a pointer, so keys_ may reallocate as it grows without
// breaking earlier entries.
CallIndex::Entry CallIndex::entryOf(int row)
{
    // The call in capitals goes to the end of the key texts; plain ASCII (nearly every call)
    // without a QString of its own.
    const QStringView call = grid_.cellView(Colcall, row);
    const auto offset = static_cast<std::uint32_t>(keys_.size());
    bool ascii = true;
    // The whole call is scanned first because the fast path folds only a to z; one non-ASCII unit
    // sends the call through QString upper-casing.
    for (const QChar c : call)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        for (const QChar c : call) {
            const char16_t u = c.unicode();
            keys_.push_back(u >= u'a' && u <= u'z' ? static_cast<char16_t>(u - (u'a' - u'A')) : u);
        }
    } else {
        const QString upper = callKey(call.toString());
        keys_.append(reinterpret_cast<const char16_t*>(upper.utf16()), static_cast<size_t>(upper.size()));
    }
    // The size is taken from how far keys_ grew, so it holds even when upper-casing changes the
    // length of the text.
    Entry entry{0, offset, static_cast<std::uint32_t>(keys_.size() - offset), row};
    entry.head = headOf(callOf(entry));
    return entry;
}

bool CallIndex::less(const Entry& a, const Entry& b) const
{
    // The full text is compared only on a head tie. Rows break ties between equal calls, so the
    // order is total and equal calls stay in log order.
    if (a.head != b.head)
        return a.head < b.head;
    if (const int c = QtPrivate::compareStrings(callOf(a), callOf(b)); c != 0)
        return c < 0;
    return a.row < b.row;
}

void CallIndex::refresh()
{
    const int qsos = grid_.qsoCount();
    const auto byCall = [this](const Entry& a, const Entry& b) { return less(a, b); };
    // A different change count or fewer QSOs than last time means rows may have moved, so the
    // index is rebuilt from rows 1..qsos. changes_ starts at UINT64_MAX, which forces a rebuild on
    // the first call.
    if (grid_.changeCount() != changes_ || qsos < indexedQsos_) {
        sorted_.clear();
        recent_.clear();
        keys_.clear();
        sorted_.reserve(static_cast<size_t>(qsos));
        for (int r = 1; r <= qsos; ++r)
            sorted_.push_back(entryOf(r));
        std::sort(sorted_.begin(), sorted_.end(), byCall);
    } else {
        // Only new QSOs at the end since the last look.
        for (int r = indexedQsos_ + 1; r <= qsos; ++r) {
            const Entry entry = entryOf(r);
            // Sorted insertion into the small vector; each insertion moves at most kMergeAt
            // entries.
            recent_.insert(std::upper_bound(recent_.begin(), recent_.end(), entry, byCall), entry);
        }
        constexpr size_t kMergeAt = 4096;
        if (recent_.size() >= kMergeAt) {
            const size_t middle = sorted_.size();
            sorted_.insert(sorted_.end(), recent_.begin(), recent_.end());
            // Both halves are ordered by `less`, so the merge leaves sorted_ fully sorted and
            // recent_ can be emptied.
            std::inplace_merge(sorted_.begin(), sorted_.begin() + static_cast<std::ptrdiff_t>(middle), sorted_.end(), byCall);
            recent_.clear();
        }
    }
    changes_ = grid_.changeCount();
    indexedQsos_ = qsos;
}

// The first entry of a part whose call is not before `key` (by head, then by text).
std::vector<CallIndex::Entry>::const_iterator CallIndex::firstNotBefore(const std::vector<Entry>& part,
                                                                         QStringView key) const
{
    const std::uint64_t head = headOf(key);
    // The key's head is padded exactly as entry heads are, so this comparison agrees with `less`
    // and the binary search is valid.
    return std::lower_bound(part.begin(), part.end(), key, [&](const Entry& e, QStringView k) {
        if (e.head != head)
            return e.head < head;
        return QtPrivate::compareStrings(callOf(e), k) < 0;
    });
}

QList<int> CallIndex::rowsWithCall(const QString& call)
{
    refresh();
    const QString key = callKey(call);
    QList<int> rows;
    // Rows of the log as read come before the rows logged since.
    for (const std::vector<Entry>* part : {&sorted_, &recent_}) {
        // Equal calls lie next to each other in each part, so walking forward from the lower bound
        // collects them all.
        for (auto it = firstNotBefore(*part, key); it != part->end() && callOf(*it) == key; ++it)
            rows << it->row;
    }
    // Joining the two parts breaks log order; sorting the rows restores it.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool CallIndex::anyCallBeginsWith(const QString& text)
{
    if (text.isEmpty())
        return false;
    refresh();
    const QString key = callKey(text);
    for (const std::vector<Entry>* part : {&sorted_, &recent_}) {
        // The smallest call not before the key is the only one that needs checking. Every call
        // that begins with the key sorts right after it: for "W1" among "VE3", "W1AW", "W2", that
        // call is "W1AW".
        const auto it = firstNotBefore(*part, key);
        if (it != part->end() && callOf(*it).startsWith(key))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// The decision

DupeRules DupeRules::of(const SharedState& st)
{
    // Aggregate order: none, byBand, byMode, byPhoneCW, afterBlackout, afterTimeBlock. It must
    // follow the member order of DupeRules.
    return {st.DupeNone, st.DupebyBand, st.DupebyMode, st.DupeByPhoneCW, st.DupeAfterBlackoutTime,
            st.DupeAfterTimeBlock};
}

bool VoiceorData(const QString& a, const QString& b)
{
    // "CW" against "RTTY" is true, since neither is phone.
    return isPhone(a) == isPhone(b);
}

QString matchbits(const QString& frequency, int digits)
{
    const QString text = frequency.trimmed();
    if (text.isEmpty())
        return {};
    // The cut keeps the point itself. FindQSOsonfrequency cuts each log cell with the same rule,
    // so equal prefixes compare equal.
    const qsizetype point = text.indexOf(QLatin1Char('.')) + 1; // 1-based, 0 when none
    return text.left(point + digits);
}

std::optional<std::int64_t> qsoTimeMs(const LogGrid& grid, int row)
{
    const QStringView date = grid.cellView(Coldate, row).trimmed();
    const QStringView time = grid.cellView(Coltime, row).trimmed();
    // okS starts true because seconds are optional: a four-character time never sets it.
    bool okY = false, okM = false, okD = false, okH = false, okMin = false, okS = true;
    // Fixed positions: the characters at index 4 and 7 are not examined.
    const QDate d(date.left(4).toInt(&okY), date.mid(5, 2).toInt(&okM), date.mid(8, 2).toInt(&okD));
    const int hour = time.left(2).toInt(&okH);
    const int minute = time.mid(2, 2).toInt(&okMin);
    const int second = time.size() >= 6 ? time.mid(4, 2).toInt(&okS) : 0;
    const QTime t(hour, minute, second);
    // Parsing happens before the length test, but any failure or an impossible date or time gives
    // nullopt. "1435" gives 14:35:00, which is 52,500,000 ms into the day.
    if (date.size() < 10 || time.size() < 4 || !(okY && okM && okD && okH && okMin && okS) || !d.isValid() || !t.isValid())
        return std::nullopt;
    // UTC needs no time zone: days since 1970-01-01 (Julian day 2440588) and the time of day.
    constexpr std::int64_t kDayMs = 86'400'000;
    return (d.toJulianDay() - 2440588) * kDayMs + t.msecsSinceStartOfDay();
}

namespace {

// Decides against the given earlier QSOs (most recent first).
void decideAgainst(const LogGrid& grid, const QList<int>& rows, const QString& band, const QString& mode,
                   const DupeRules& rules, const DupeTimes& times, DupeVerdict& v)
{
    if (!rules.any())
        return;
    const bool timed = rules.afterBlackout || rules.afterTimeBlock;
    // With a timed rule and no block length, the loop never runs. Nothing is a duplicate, even
    // when band or mode rules are set.
    if (timed && times.blockMs <= 0)
        return; // a window of no length holds no QSO
    for (int r : rows) {
        // Under "None" the band, mode and phone/CW filters are skipped, so any earlier QSO with
        // the call qualifies.
        if (!rules.none) {
            if (rules.byBand && grid.cellView(Colband, r) != band)
                continue;
            if (rules.byMode && grid.cellView(ColMode, r) != mode)
                continue;
            if (rules.byPhoneCW && !VoiceorData(grid.cell(ColMode, r), mode))
                continue;
        }
        if (timed) {
            const std::optional<std::int64_t> at = qsoTimeMs(grid, r);
            // An unreadable row is flagged and skipped; the other rows are still judged.
            if (!at) {
                v.timeError = true;
                continue;
            }
            std::int64_t ends = 0;
            if (rules.afterBlackout) {
                ends = *at + times.blockMs;
                // The end instant itself is free. With a 1-hour blackout, a QSO at 10:00 blocks
                // until 10:59:59.999 and not at 11:00.
                if (ends <= times.nowMs)
                    continue;
            }
            if (rules.afterTimeBlock) {
                const std::int64_t block = blockOf(*at, times);
                if (block != blockOf(times.nowMs, times))
                    continue;
                // With both rules set, a QSO must pass both, and the earlier end wins. With 1-hour
                // blocks from 00:00 and a QSO at 10:45, the blackout end 11:45 gives way to the
                // block end 11:00.
                ends = rules.afterBlackout ? std::min(ends, times.contestStartMs + (block + 1) * times.blockMs)
                                           : times.contestStartMs + (block + 1) * times.blockMs;
            }
            // The first qualifying QSO always sets the window; later ones replace it only when
            // their window ends later, so the reported end is the latest.
            if (!v.duplicate || ends > v.windowEndsMs) {
                v.window = rules.afterBlackout ? DupeWindow::Blackout : DupeWindow::TimeBlock;
                v.windowEndsMs = ends;
                v.dupeRow = r;
            }
            v.duplicate = true;
            continue; // a later-ending window may still come
        }
        // Without a time rule, the first matching row decides: the most recent one, since rows
        // arrive newest first.
        v.duplicate = true;
        v.dupeRow = r;
        return;
    }
}

} // namespace

DupeVerdict checkforduplicateQSO(CallIndex& index, const LogGrid& grid, const QString& call, const QString& band,
                            const QString& mode, const DupeRules& rules, const DupeTimes& times, int beforeRow)
{
    DupeVerdict v;
    if (call.isEmpty())
        return v;
    v.workedPrefix = index.anyCallBeginsWith(call);
    const QList<int> rows = index.rowsWithCall(call);
    // Walking the ascending rows backwards yields newest first. beforeRow lets a replay of row n
    // see only rows before n.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        if (*it < beforeRow)
            v.priorRows << *it;
    decideAgainst(grid, v.priorRows, band, mode, rules, times, v);
    return v;
}

DupeTimes dupeTimesNow(const SharedState& st, const ContestTiming& timing, const Clock& clock)
{
    DupeTimes t;
    // Read from the clock directly, not from st.UTCTime.
    t.nowMs = clock.utcNow().toMSecsSinceEpoch();
    // Blackouttime is a fraction of a day: 1/24 gives 3,600,000 ms.
    t.blockMs = std::llround(timing.Blackouttime * kDayMs);
    // When the start does not convert, contestStartMs stays 0 and blocks count from 1970-01-01.
    if (const std::optional<DateTimeValue> start = UtcRecordToDateTime(st.conteststartsUTC))
        t.contestStartMs = dayCountToMs(*start);
    return t;
}

// ---------------------------------------------------------------------------------------------
// The search of the main window

DupeChecker::DupeChecker(SharedState& st, LogGrid& log, LogGrid& prior, ContestTiming& timing, const Clock& clock,
                         TracePort& trace, DialogPort& dialogs)
    : st_(st), log_(log), prior_(prior), timing_(timing), clock_(clock), trace_(trace), dialogs_(dialogs), index_(log)
{
}

void DupeChecker::trace(const QString& text)
{
    if (st_.Flag_debug)
        trace_.showdebugline(QStringLiteral("Info"), text);
}

void DupeChecker::clearMarkers()
{
    // Once the log has changed, the stored row numbers may point at other QSOs. The whole column
    // is cleared, and the current count makes the short path valid again.
    if (log_.changeCount() != markedAtChange_) {
        // Rows moved or went since the marks were set: look at every row, once; from now on
        // the list of marked rows is right again.
        Grid_Cleardebugcolumn(log_);
        markedAtChange_ = log_.changeCount();
    } else {
        // Only rows still in range and still holding "F" are emptied.
        for (int r : std::as_const(marked_))
            if (r < log_.RowCount() && log_.cellView(Coldebug, r) == QLatin1String("F"))
                log_.setCell(Coldebug, r, QString());
    }
    marked_.clear();
}

void DupeChecker::startSearch()
{
    GridClear_Stringgrid(prior_);
    clearMarkers();
}

void DupeChecker::copyToPrior(int row)
{
    // The prior grid keeps an empty last row. The copied row fills it, and one more row becomes
    // the new empty one.
    const int r = prior_.RowCount() - 1;
    prior_.setRow(r, log_.row(row));
    prior_.setRowCount(r + 2);
    markFound(log_, row);
    marked_ << row;
    // Taken after markFound, so the next clearMarkers takes the whole-column path only if the log
    // changes after this point.
    markedAtChange_ = log_.changeCount();
}

std::optional<Colour> DupeChecker::Searchlog(const QString& input, const QString& band, const QString& mode)
{
    const QString call = input.trimmed();
    // A blank call returns before startSearch, so the previous listing and marks stay on show.
    if (call.isEmpty())
        return std::nullopt;
    startSearch();
    st_.StrDebug = QStringLiteral("Search set up for ") + call;
    const DupeRules rules = DupeRules::of(st_);
    const DupeVerdict v = checkforduplicateQSO(index_, log_, call, band, mode, rules, dupeTimesNow(st_, timing_, clock_));
    for (int r : v.priorRows)
        copyToPrior(r);
    if (v.timeError) {
        trace_.showdebugline(QStringLiteral("Error"), QStringLiteral("Date or time of a prior QSO with ") + call +
                                                          QStringLiteral(" does not read"));
    }
    // With no earlier QSO, a logged call that begins with the typed text gives the worked-prefix
    // colour, otherwise none.
    if (v.priorRows.isEmpty())
        return v.workedPrefix ? std::optional<Colour>(st_.ClworkedPX) : std::nullopt;

    if (v.window != DupeWindow::None) {
        // Row 1 of the prior grid is the most recent earlier QSO, because rows are copied newest
        // first.
        const QString lastPrior = prior_.cell(Coldate, 1) + QStringLiteral("--") + prior_.cell(Coltime, 1);
        QString message;
        if (v.window == DupeWindow::Blackout) {
            // The time left is measured against a fresh clock reading, not the one used for the
            // decision.
            timing_.STRblackOutEndsIn = CreateTimeleftString((v.windowEndsMs - dupeTimesNow(st_, timing_, clock_).nowMs) /
                                                             static_cast<double>(kDayMs));
            trace(QStringLiteral("Blackout check"));
            trace(QStringLiteral("Last prior QSO at ") + lastPrior);
            trace(QStringLiteral("Previous QSO with ") + call + QStringLiteral(" in blackout time"));
            message = QStringLiteral(" Blackout ends in ") + timing_.STRblackOutEndsIn;
        } else {
            trace(QStringLiteral("Timeblock check"));
            trace(QStringLiteral("Last prior QSO at ") + lastPrior);
            trace(QStringLiteral("Previous QSO with ") + call + QStringLiteral(" was within timeblock"));
            message = QStringLiteral(" Timeblock ends at ") + timeOfDay(v.windowEndsMs);
        }
        dialogs_.showconfirm(message, st_.TimeblockDupDisplayTime, 12, rgbColour(0x00, 0xFF, 0xFF));
        trace(message);
    } else if (rules.afterBlackout || rules.afterTimeBlock) {
        trace(QStringLiteral("No previous QSO with ") + call + QStringLiteral(" in blackout time"));
    }
    if (rules.none) {
        trace(QStringLiteral("Any QSO check"));
        trace(QStringLiteral("Previous QSO with ") + call);
    } else {
        // Each rule's trace line checks all prior rows on its own. A rule can report a previous
        // QSO even when no single row met every rule.
        const auto anyPrior = [&](auto matches) {
            return std::any_of(v.priorRows.begin(), v.priorRows.end(), matches);
        };
        if (rules.byBand)
            Showfinding(anyPrior([&](int r) { return log_.cellView(Colband, r) == band; }), QStringLiteral("Band check"), call, band);
        if (rules.byMode)
            Showfinding(anyPrior([&](int r) { return log_.cellView(ColMode, r) == mode; }), QStringLiteral("Mode check"), call, band);
        if (rules.byPhoneCW)
            Showfinding(anyPrior([&](int r) { return VoiceorData(log_.cell(ColMode, r), mode); }),
                        QStringLiteral("Phone/CW check"), call, band);
    }
    ShowConclusion(v.duplicate);
    // The colour follows the verdict alone, whether or not a time window was involved.
    return v.duplicate ? st_.Clcallfound : st_.cllogpanel;
}

void DupeChecker::Showfinding(bool found, const QString& check, const QString& call, const QString& band)
{
    trace(check);
    // "P" or "No p" followed by "revious" makes "Previous" or "No previous"; the band is followed
    // by "M".
    trace((found ? QStringLiteral("P") : QStringLiteral("No p")) + QStringLiteral("revious QSO with ") + call +
          QStringLiteral(" on ") + band + QStringLiteral("M"));
}

void DupeChecker::ShowConclusion(bool duplicate)
{
    trace(QStringLiteral("Conclusion is ") + (duplicate ? QStringLiteral("its a duplicate") : QStringLiteral("its a valid QSO")));
    trace(QString());
}

std::optional<Colour> DupeChecker::FindQSOsonfrequency(const QString& frequency, const QString& band,
                                                       const QString& mode)
{
    const QString key = matchbits(frequency, st_.FreqFindDecDigits);
    if (key.trimmed().isEmpty())
        return std::nullopt;
    startSearch();
    QList<int> found;
    // Scans every row, newest first, so the prior grid lists the most recent QSO at the top. Log
    // cells are not trimmed, so a leading blank prevents a match.
    for (int r = log_.RowCount() - 1; r >= 1; --r) {
        const QStringView f = log_.cellView(colfreq, r);
        if (f.isEmpty())
            continue;
        const qsizetype point = f.indexOf(QLatin1Char('.')) + 1;
        if (f.left(point + st_.FreqFindDecDigits) == key) {
            copyToPrior(r);
            found << r;
        }
    }
    DupeVerdict v;
    // The verdict compares the entry with every QSO on that frequency, whatever its call.
    decideAgainst(log_, found, band, mode, DupeRules::of(st_), dupeTimesNow(st_, timing_, clock_), v);
    return v.duplicate ? st_.Clcallfound : st_.cllogpanel;
}

int DupeChecker::CheckifDXcallisinlog(const QString& call)
{
    const QList<int> rows = index_.rowsWithCall(call.trimmed());
    // The smallest row is the oldest QSO with the call.
    return rows.isEmpty() ? -1 : *std::min_element(rows.begin(), rows.end());
}

} // namespace qeb
