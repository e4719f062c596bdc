#pragma once

#include <chrono>

namespace core {

// Where "now" comes from, in seconds. The run loop, timers and animations all read the same
// clock, so a test that swaps in a VirtualClock controls every one of them.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    virtual bool isVirtual() const { return false; }
};

class SystemClock final : public Clock {
public:
    double now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

} // namespace core
