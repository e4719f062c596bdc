/*
 * Keeps one process-wide source behind a mutex, built on first use by a function-local static.
 * next() returns queued scripted values first, oldest first, and uses the Mersenne Twister only
 * once the queue is empty. seed() restarts the generator but leaves queued values in place;
 * resetForTesting() clears both.
 */
#include "platform/core/Random.h"

#include <deque>
#include <mutex>
#include <random>

namespace core {

namespace {

struct Source {
    std::mutex mutex;
    std::mt19937 generator{std::random_device{}()};
    std::deque<std::uint32_t> scripted;
};

Source& source() {
    static Source s;
    return s;
}

} // namespace

std::uint32_t Random::next() {
    Source& s = source();
    std::lock_guard lock(s.mutex);
    if (!s.scripted.empty()) {
        std::uint32_t value = s.scripted.front();
        s.scripted.pop_front();
        return value;
    }
    return static_cast<std::uint32_t>(s.generator());
}

void Random::seed(std::uint64_t seed) {
    Source& s = source();
    std::lock_guard lock(s.mutex);
    // Both 32-bit halves of the 64-bit seed feed the seed sequence, so seeds that differ only in
    // their upper half still give different streams.
    std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    s.generator.seed(sequence);
}

void Random::script(const std::vector<std::uint32_t>& values) {
    Source& s = source();
    std::lock_guard lock(s.mutex);
    s.scripted.insert(s.scripted.end(), values.begin(), values.end());
}

void Random::resetForTesting() {
    Source& s = source();
    std::lock_guard lock(s.mutex);
    s.scripted.clear();
    s.generator.seed(std::random_device{}());
}

} // namespace core
