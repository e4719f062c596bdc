#pragma once

#include "platform/core/Clock.h"

#include <atomic>

namespace core {

// A clock that moves only when told to; RunLoop::advance() moves it through every due timer.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double start = 1000.0) : m_now(start) {}
    double now() const override;
    bool isVirtual() const override { return true; }
    void set(double seconds);

private:
    std::atomic<double> m_now;
};

} // namespace core
