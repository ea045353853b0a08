// Duplicate checking while the call is typed.
//
// The decision is a pure function of the entry (call, band, mode), the earlier QSOs, the
// contest's rules and the time now (checkforduplicateQSO), so that the window and the log tool's
// replay give the same answers. An earlier QSO with the call makes the entry a duplicate when
// that one QSO meets every rule that is set: the same band ("Different bands"), the same mode
// ("Different modes"), the same class of mode, phone or not ("By phone or cw"). Band and mode
// compare exactly ("2" is not "20"); calls compare without regard to case, because logs
// written by other programs may hold "w1aw" where this program writes "W1AW". With "None" any
// earlier QSO counts. With "Reset after
// blackout" a QSO counts only while it is younger than the blackout time, with "Reset at next
// timeblock" only while it lies in the current time block; with one of those two and no band,
// mode or phone/CW rule every earlier QSO with the call is a candidate. With no rule at all
// nothing is a duplicate.
//
// CallIndex keeps the log's calls sorted, so one keystroke costs a binary search whatever the
// size of the log; DupeChecker is what the main window runs on each change of the call field:
// it fills the prior-contacts grid, marks the QSOs found with "F" and says how to colour the
// entry panel.
#pragma once

#include "core/Colour.h"
#include "core/SharedState.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qeb {

class Clock;
class ContestTiming;
class DialogPort;
class LogGrid;
class TracePort;

// The calls of a log, sorted, with their rows. It follows the log by itself: new QSOs at the
// end are added, any other change of the log makes it read the log again. Calls are kept and
// looked up in capitals, so case never matters; the log's cells stay as they are.
class CallIndex {
public:
    explicit CallIndex(const LogGrid& grid) : grid_(grid) {}

    // The QSO rows whose call is `call` (case ignored), in the log's order.
    QList<int> rowsWithCall(const QString& call);
    // True when some logged call begins with `text` (case ignored); false for an empty text.
    bool anyCallBeginsWith(const QString& text);
    // Brings the index up to date now (after opening a log), so the first keystroke is quick.
    void refresh();

private:

    const LogGrid& grid_;
    std::uint64_t changes_ = UINT64_MAX;
    int indexedQsos_ = 0;
    struct Entry {
        std::uint64_t head = 0;   // the call's first four code units: most comparisons end here
        std::uint32_t offset = 0; // the call in capitals: keys_[offset .. offset + size)
        std::uint32_t size = 0;
        int row = 0;
    };
    Entry entryOf(int row);
    QStringView callOf(const Entry& e) const { return QStringView(keys_.data() + e.offset, static_cast<qsizetype>(e.size)); }
    bool less(const Entry& a, const Entry& b) const; // by call, then row
    std::vector<Entry>::const_iterator firstNotBefore(const std::vector<Entry>& part, QStringView key) const;

    // The calls of all entries, one after another (no text object per QSO).
    std::u16string keys_;
    // Both by call then row: the log as read, and the QSOs logged since, which are merged
    // into the first when they grow many. A QSO logged at the end of a big log thus moves a
    // few thousand entries at most, and reading a log builds one array.
    std::vector<Entry> sorted_;
    std::vector<Entry> recent_;
};

struct DupeRules {
    bool none = false;
    bool byBand = false;
    bool byMode = false;
    bool byPhoneCW = false;
    bool afterBlackout = false;
    bool afterTimeBlock = false;

    static DupeRules of(const SharedState& st);
    bool any() const { return none || byBand || byMode || byPhoneCW || afterBlackout || afterTimeBlock; }
};

// Times in milliseconds since 1970-01-01 UTC.
struct DupeTimes {
    std::int64_t nowMs = 0;
    std::int64_t blockMs = 0;        // the blackout time = the length of a time block
    std::int64_t contestStartMs = 0; // time blocks are counted from here
};

enum class DupeWindow { None, Blackout, TimeBlock };

struct DupeVerdict {
    bool workedPrefix = false; // some logged call begins with the typed call
    QList<int> priorRows;      // the earlier QSOs with the call, most recent (last in the log) first
    bool duplicate = false;
    int dupeRow = -1;          // the earlier QSO that makes it a duplicate
    DupeWindow window = DupeWindow::None;
    std::int64_t windowEndsMs = 0; // blackout: when it ends; time block: when the block ends
    bool timeError = false;        // an earlier QSO's date or time did not convert
};

// "Phone" modes are exactly LSB, USB, SSB and FM; true when both modes are phone or neither is.
bool VoiceorData(const QString& a, const QString& b);

// The frequency text cut after `digits` decimals ("7074.1234" -> "7074.123"); a text without a
// decimal point keeps its first `digits` characters ("14025" -> "140"). Empty stays empty.
QString matchbits(const QString& frequency, int digits);

// The date and time cells of a log row (YYYY/MM/DD, HHMM or HHMMSS) in ms since 1970 UTC.
std::optional<std::int64_t> qsoTimeMs(const LogGrid& grid, int row);

// The decision for an entry against the QSOs of `grid` in rows 1 .. beforeRow-1 (all QSOs
// when beforeRow is INT_MAX).
DupeVerdict checkforduplicateQSO(CallIndex& index, const LogGrid& grid, const QString& call, const QString& band,
                            const QString& mode, const DupeRules& rules, const DupeTimes& times,
                            int beforeRow = INT_MAX);

// The time figures of the shared state and the timing module for checkforduplicateQSO.
DupeTimes dupeTimesNow(const SharedState& st, const ContestTiming& timing, const Clock& clock);

class DupeChecker {
public:
    DupeChecker(SharedState& st, LogGrid& log, LogGrid& prior, ContestTiming& timing, const Clock& clock,
                TracePort& trace, DialogPort& dialogs);

    // Searches the log for the call: fills the prior-contacts grid, marks the QSOs found "F",
    // tells the blackout or time-block hint, and returns the entry panel's colour (none when
    // the panel keeps its colour). `band` and `mode` are the entry panel's.
    std::optional<Colour> Searchlog(const QString& call, const QString& band, const QString& mode);

    // Lists the QSOs on a frequency (compared to FreqFindDecDigits decimals) the same way; the
    // colour is the duplicate answer of the entry against the QSOs found.
    std::optional<Colour> FindQSOsonfrequency(const QString& frequency, const QString& band, const QString& mode);

    // The first QSO row, oldest first, whose call is the whole of `call` (case ignored), or -1.
    int CheckifDXcallisinlog(const QString& call);

    // Empties the marker cells that the last search set.
    void clearMarkers();

    CallIndex& index() { return index_; }

private:
    void startSearch();
    void copyToPrior(int row);
    void trace(const QString& text);
    // Debug-mode trace lines of the decision.
    void Showfinding(bool found, const QString& check, const QString& call, const QString& band);
    void ShowConclusion(bool duplicate);

    SharedState& st_;
    LogGrid& log_;
    LogGrid& prior_;
    ContestTiming& timing_;
    const Clock& clock_;
    TracePort& trace_;
    DialogPort& dialogs_;
    CallIndex index_;
    QList<int> marked_;
    std::uint64_t markedAtChange_ = 0;
};

} // namespace qeb
