/*
 * Checks core::SharedInstance. Eight threads calling get() at once must all receive one instance,
 * built only once. After resetForTesting() the next get() builds a new instance, and whoever holds
 * the old pointer keeps it unchanged.
 */
#include "platform/core/SharedInstance.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Counts constructions across threads; it is atomic because the threads may construct at the same
// time.
std::atomic<int> made{0};

struct Counted {
    Counted() {
        ++made;
        // Widens the window in which a second caller could start another one.
        std::this_thread::yield();
    }
    int value = 0;
};

using Shared = core::SharedInstance<Counted>;

} // namespace

TEST(SharedInstanceTest, CallersAtOnceGetTheOneInstanceAndAResetStartsAFreshOneWithoutHarmingHolders) {
    // Resetting first keeps an instance left over from another test from hiding the construction
    // count.
    Shared::resetForTesting();
    made = 0;
    std::vector<std::shared_ptr<Counted>> got(8);
    std::vector<std::thread> threads;
    for (auto& slot : got)
        threads.emplace_back([&slot] { slot = Shared::get(); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(made, 1);
    for (auto& instance : got)
        EXPECT_EQ(instance, got[0]);

    auto held = got[0];
    held->value = 7;
    Shared::resetForTesting();
    auto fresh = Shared::get();
    EXPECT_EQ(made, 2);
    EXPECT_NE(fresh, held);
    EXPECT_EQ(fresh->value, 0);
    EXPECT_EQ(held->value, 7); // whoever held the old one keeps it
    Shared::resetForTesting();
}
