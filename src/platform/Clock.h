// The one place the program reads the time. Everything else asks a Clock, so tests can put the
// program at any UTC instant and advance it without sleeping.
#pragma once

#include <QDateTime>

#include <cstdint>

namespace qeb {

class Clock {
public:
    virtual ~Clock() = default;
    // The current time in UTC.
    virtual QDateTime utcNow() const = 0;
    // A millisecond tick counter that wraps at 2^32.
    virtual std::uint32_t tickMs() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime utcNow() const override;
    std::uint32_t tickMs() const override;
};

} // namespace qeb
