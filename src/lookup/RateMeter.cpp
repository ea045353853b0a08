/*
 * Keeps QSO times in a sorted vector, so each rate is a count between two binary-search bounds
 * taken at the injected clock's now. QSOs with no readable time only add to the score count.
 * rebuildRateMeter refills the meter from the log grid.
 */
#include "lookup/RateMeter.h"

#include "contest/DupeCheck.h"
#include "core/LogGrid.h"
#include "platform/Clock.h"

#include <algorithm>

namespace qeb {

namespace {

constexpr std::int64_t kMinuteMs = 60'000;

} // namespace

void RateMeter::addQso(std::int64_t utcMs)
{
    // A time not earlier than the last is appended in O(1); an earlier one goes after any equal
    // times, which keeps the vector sorted.
    if (times_.empty() || times_.back() <= utcMs)
        times_.push_back(utcMs);
    else
        times_.insert(std::upper_bound(times_.begin(), times_.end(), utcMs), utcMs);
}

void RateMeter::rebuild(std::vector<std::int64_t> utcMs, int withoutTime)
{
    times_ = std::move(utcMs);
    std::sort(times_.begin(), times_.end());
    untimed_ = withoutTime;
}

int RateMeter::countIn(std::int64_t nowMs, std::int64_t spanMs) const
{
    const auto end = std::upper_bound(times_.begin(), times_.end(), nowMs);
    // Both bounds use upper_bound, so a QSO at exactly nowMs counts and one at exactly nowMs -
    // spanMs does not.
    const auto begin = std::upper_bound(times_.begin(), end, nowMs - spanMs);
    return static_cast<int>(end - begin);
}

QsoRates RateMeter::rates() const
{
    const std::int64_t now = clock_.utcNow().toMSecsSinceEpoch();
    QsoRates r;
    r.last10Minutes = countIn(now, 10 * kMinuteMs);
    r.last60Minutes = countIn(now, 60 * kMinuteMs);
    // For example 7 QSOs in 10 minutes give 42 per hour.
    r.perHour10 = r.last10Minutes * 6;
    r.perHour60 = r.last60Minutes;
    return r;
}

int rebuildRateMeter(RateMeter& meter, const LogGrid& log)
{
    std::vector<std::int64_t> times;
    times.reserve(static_cast<size_t>(std::max(0, log.qsoCount())));
    int unreadable = 0;
    for (int r = 1; r <= log.qsoCount(); ++r) {
        // Rows marked "D" count neither as timed nor as unreadable.
        if (log.cellView(Coldebug, r) == QLatin1String("D"))
            continue;
        if (const std::optional<std::int64_t> t = qsoTimeMs(log, r))
            times.push_back(*t);
        else
            ++unreadable;
    }
    meter.rebuild(std::move(times), unreadable);
    return unreadable;
}

} // namespace qeb
