#pragma once

#include <cstdint>
#include <vector>

namespace core {

// The process's random-number source: one generator for everyone, seeded from the operating
// system unless a test seeds it or scripts exact values. Thread-safe.
class Random {
public:
    // A uniformly distributed 32-bit number: the next scripted value while any are queued, else
    // the generator's next.
    static std::uint32_t next();

    // Restarts the generator from a fixed seed: the same seed gives the same numbers.
    static void seed(std::uint64_t seed);
    // Queues exact values for the next calls, after any still queued.
    static void script(const std::vector<std::uint32_t>& values);
    // Drops the queued values and seeds the generator from the operating system again (test
    // isolation).
    static void resetForTesting();
};

// The phone's name for Random::next(). (Kept in this namespace: the C library may declare its
// own.)
inline std::uint32_t arc4random() {
    return Random::next();
}

} // namespace core
