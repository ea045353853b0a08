// The QSO rate and the claimed score shown during a contest.
//
// The rate counts the QSOs of the last 10 minutes (times 6) and of the last 60 minutes, each as
// QSOs per hour. A window holds the QSOs at or before now and after its start: a QSO exactly 10
// minutes before now is no longer in the 10-minute window, one at now is; QSOs timed after now
// (a clock set wrong, a QSO entered ahead) are in no window. The claimed score is
// QSOs x multipliers x points per QSO.
//
// The meter keeps the QSO times sorted. A QSO logged in time order is appended (O(1)); one out
// of order is put in its place. Reading the rates is two binary searches, however long the log.
// After edits that change or remove QSO times, rebuild it (rebuildRateMeter for the log).
#pragma once

#include <QDateTime>

#include <cstdint>
#include <vector>

namespace qeb {

class Clock;
class LogGrid;

struct QsoRates {
    int last10Minutes = 0; // QSOs
    int last60Minutes = 0;
    int perHour10 = 0;     // last10Minutes x 6
    int perHour60 = 0;     // last60Minutes
};

class RateMeter {
public:
    explicit RateMeter(const Clock& clock) : clock_(clock) {}

    // A QSO at this UTC instant (ms since 1970).
    void addQso(std::int64_t utcMs);
    void addQso(const QDateTime& utc) { addQso(utc.toMSecsSinceEpoch()); }
    // A QSO whose time does not read: it counts for the score, in no rate.
    void addQsoWithoutTime() { ++untimed_; }
    // All QSOs anew: their times, and how many have none that reads.
    void rebuild(std::vector<std::int64_t> utcMs, int withoutTime = 0);
    void clear() { rebuild({}); }

    int qsoCount() const { return static_cast<int>(times_.size()) + untimed_; }
    // The rates at the clock's now.
    QsoRates rates() const;
    // QSOs x multipliers x points per QSO.
    std::int64_t claimedScore(int multipliers, int pointsPerQso = 1) const
    {
        return static_cast<std::int64_t>(qsoCount()) * multipliers * pointsPerQso;
    }

private:
    // QSOs at or before `nowMs` and after nowMs - spanMs.
    int countIn(std::int64_t nowMs, std::int64_t spanMs) const;

    const Clock& clock_;
    std::vector<std::int64_t> times_; // sorted
    int untimed_ = 0;
};

// Rebuilds the meter from the log's QSO rows (date YYYY/MM/DD and time HHMM or HHMMSS, UTC).
// Rows the operator marked "D" (to be dropped at the next save) are left out. Answers how many
// rows had a date or time that does not read.
int rebuildRateMeter(RateMeter& meter, const LogGrid& log);

} // namespace qeb
