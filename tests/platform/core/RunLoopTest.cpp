#include "platform/core/RunLoop.h"

#include "platform/core/VirtualClock.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using core::RunLoop;

class RunLoopTest : public ::testing::Test {
protected:
    RunLoopTest() {
        loop.reset();
        loop.setClock(clock);
    }
    ~RunLoopTest() override { loop.reset(); }

    RunLoop& loop = RunLoop::main();
    std::shared_ptr<core::VirtualClock> clock = std::make_shared<core::VirtualClock>(100.0);
};

TEST_F(RunLoopTest, PostedBlocksRunInOrderAndLaterPostsWaitForTheNextTurn) {
    std::vector<int> order;
    loop.post([&] {
        order.push_back(1);
        loop.post([&] { order.push_back(3); });
    });
    loop.post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty()); // never inside the posting call
    loop.runOnce();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    loop.runOnce();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(RunLoopTest, AdvanceFiresTimersAtTheirExactTimes) {
    std::vector<std::pair<std::string, double>> fired;
    loop.schedule(0.3, [&] { fired.emplace_back("a", loop.now()); });
    loop.schedule(0.1, [&] { fired.emplace_back("b", loop.now()); });
    auto cancelled = loop.schedule(0.2, [&] { fired.emplace_back("never", loop.now()); });
    auto repeating = loop.schedule(
        0.25, [&] { fired.emplace_back("r", loop.now()); }, 0.25);
    loop.cancel(cancelled);

    loop.advance(0.29);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].first, "b");
    EXPECT_DOUBLE_EQ(fired[0].second, 100.1);
    EXPECT_EQ(fired[1].first, "r");
    EXPECT_DOUBLE_EQ(fired[1].second, 100.25);
    EXPECT_DOUBLE_EQ(loop.now(), 100.29);

    loop.advance(0.21); // to 100.5: "a" at 100.3, "r" again at 100.5
    ASSERT_EQ(fired.size(), 4u);
    EXPECT_EQ(fired[2].first, "a");
    EXPECT_EQ(fired[3].first, "r");
    EXPECT_DOUBLE_EQ(fired[3].second, 100.5);
    loop.cancel(repeating);
    EXPECT_FALSE(loop.isScheduled(repeating));
}

TEST_F(RunLoopTest, TimerScheduledByATimerRunsWithinTheSameAdvance) {
    std::vector<double> times;
    loop.schedule(0.1, [&] {
        times.push_back(loop.now());
        loop.schedule(0.1, [&] { times.push_back(loop.now()); });
    });
    loop.advance(0.2);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_DOUBLE_EQ(times[0], 100.1);
    EXPECT_DOUBLE_EQ(times[1], 100.2);
}

TEST_F(RunLoopTest, BlocksPostedFromOtherThreadsReachTheMainLoop) {
    std::atomic<int> sum{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i)
                loop.post([&] { sum += 1; });
        });
    EXPECT_TRUE(loop.runUntil([&] { return sum == 400; }, 10));
    for (auto& t : threads)
        t.join();
}

TEST_F(RunLoopTest, RunStopsWhenAskedFromAnotherThread) {
    loop.setClock(nullptr); // the real clock
    int ran = 0;
    loop.schedule(0.01, [&] { ++ran; });
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        loop.post([&] { loop.stop(); });
    });
    loop.run();
    stopper.join();
    EXPECT_EQ(ran, 1);
}
