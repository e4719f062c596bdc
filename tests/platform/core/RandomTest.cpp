/*
 * Tests core::Random's control over arc4random. seed makes the sequence repeatable, script queues
 * exact values to return before any generated ones, and resetForTesting clears the script. draw
 * returns the next count values in order.
 */
#include "platform/core/Random.h"

#include "tests/fixtures/TestEnvironment.h"

#include <gtest/gtest.h>
#include <vector>

using RandomTest = testing_support::TestEnvironment;

namespace {

std::vector<std::uint32_t> draw(int count) {
    std::vector<std::uint32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(core::arc4random());
    return values;
}

} // namespace

TEST_F(RandomTest, ScriptedValuesComeFirstInOrderThenTheGenerator) {
    core::Random::seed(7);
    auto unscripted = draw(3);
    core::Random::seed(7);
    // Scripts queue up, so the two calls give 49, 50 and then 0xFFFFFFFF. The generator is not
    // drawn from while scripted values are used.
    core::Random::script({49, 50});
    core::Random::script({0xFFFFFFFFu});
    EXPECT_EQ(draw(3), (std::vector<std::uint32_t>{49, 50, 0xFFFFFFFFu}));
    // The generator has not moved meanwhile.
    EXPECT_EQ(draw(3), unscripted);
}

TEST_F(RandomTest, ASeedRepeatsItsNumbersAndResettingForgetsTheScript) {
    core::Random::seed(42);
    auto first = draw(8);
    core::Random::seed(42);
    EXPECT_EQ(draw(8), first);
    core::Random::seed(43);
    EXPECT_NE(draw(8), first);

    core::Random::script({1, 2, 3});
    core::Random::resetForTesting();
    // Compared only against the discarded script, because the generator's output is not fixed
    // here.
    auto after = draw(3);
    EXPECT_NE(after, (std::vector<std::uint32_t>{1, 2, 3}));
}
