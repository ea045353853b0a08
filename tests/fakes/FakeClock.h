// A clock that stands still until the test moves it.
#pragma once

#include "platform/Clock.h"

namespace qeb::test {

class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime utc = QDateTime(QDate(2024, 5, 18), QTime(3, 7, 9), Qt::UTC)) : now_(utc) {}

    QDateTime utcNow() const override { return now_; }
    std::uint32_t tickMs() const override
    {
        const std::uint32_t t = tick_;
        tick_ += autoAdvanceMs;
        return t;
    }

    void set(const QDateTime& utc) { now_ = utc; }
    void advanceSeconds(int s) { now_ = now_.addSecs(s); tick_ += static_cast<std::uint32_t>(s) * 1000u; }
    void setTick(std::uint32_t t) { tick_ = t; }

    // Each reading of the tick counter moves it on by this much (lets waits finish).
    std::uint32_t autoAdvanceMs = 0;

private:
    QDateTime now_;
    mutable std::uint32_t tick_ = 0;
};

} // namespace qeb::test
