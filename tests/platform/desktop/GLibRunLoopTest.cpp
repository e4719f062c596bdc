#include "platform/desktop/GLibRunLoop.h"

#include "platform/core/RunLoop.h"

#include <atomic>
#include <chrono>
#include <glib.h>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using desktop::GLibRunLoop;

namespace {

core::RunLoop& loop() {
    return core::RunLoop::main();
}

// Iterates the default GLib context, sleeping in its poll, until done() or the limit; the limit
// only keeps a fault from hanging the test.
bool iterateUntil(const std::function<bool()>& done, double limitSeconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        g_main_context_iteration(nullptr, TRUE);
    }
    return true;
}

// Whether the context would run anything now, and how long it would sleep if not (-1: for good).
std::pair<bool, int> contextReadiness() {
    GMainContext* context = g_main_context_default();
    g_main_context_acquire(context);
    gint priority = 0;
    bool ready = g_main_context_prepare(context, &priority);
    gint timeout = -1;
    GPollFD fds[16];
    g_main_context_query(context, priority, &timeout, fds, 16);
    g_main_context_check(context, priority, fds, 0);
    g_main_context_release(context);
    return {ready, timeout};
}

} // namespace

// These run on the real clock: GLib sleeps in poll() on real time.
class GLibRunLoopTest : public ::testing::Test {
protected:
    ~GLibRunLoopTest() override {
        driver.reset();
        loop().reset();
    }

    std::unique_ptr<GLibRunLoop> driver = std::make_unique<GLibRunLoop>();
};

// A block posted from another thread wakes the context asleep with nothing to wait for; a timer
// runs when due and not before; each runs in a turn of the run loop, phases included.
TEST_F(GLibRunLoopTest, PostsFromAnyThreadWakeTheContextAndTimersRunWhenDue) {
    EXPECT_EQ(contextReadiness(), std::make_pair(false, -1)) << "idle: sleeps for good";

    std::vector<std::string> order;
    std::atomic<bool> posted{false};
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop().post([&] {
            order.push_back("posted");
            loop().runInPhase(core::TurnPhase::Display, [&] { order.push_back("display"); });
        });
        posted = true;
    });
    ASSERT_TRUE(iterateUntil([&] { return order.size() == 2; }));
    worker.join();
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "display"}));

    double start = loop().now();
    double ranAt = 0;
    loop().schedule(0.03, [&] { ranAt = loop().now(); });
    auto [ready, timeout] = contextReadiness();
    EXPECT_FALSE(ready);
    EXPECT_GT(timeout, 0);
    EXPECT_LE(timeout, 31) << "wakes for the timer, rounded up to the millisecond";
    ASSERT_TRUE(iterateUntil([&] { return ranAt != 0; }));
    EXPECT_GE(ranAt - start, 0.03);
}

// While something observes the Animation phase, frames come from the ticker when there is one
// (the window's frame clock) and from a timeout otherwise; a ticker set during the frames takes
// them over; without observers nothing ticks.
TEST_F(GLibRunLoopTest, FramesComeFromTheTickerOrATimeoutOnlyWhileSomethingAnimates) {
    int frames = 0;
    auto observer = loop().addTurnObserver(core::TurnPhase::Animation, [&] { ++frames; });
    ASSERT_TRUE(iterateUntil([&] { return frames >= 3; })) << "frames from the timeout";
    EXPECT_TRUE(loop().isTickingFrames());

    std::vector<bool> ticker;
    driver->setFrameTicker([&](bool ticking) { ticker.push_back(ticking); });
    EXPECT_EQ(ticker, std::vector<bool>{true}) << "takes over the running frames";
    // The ticker runs turns itself; the timeout is gone.
    int before = frames;
    auto [ready, timeout] = contextReadiness();
    EXPECT_FALSE(ready);
    EXPECT_EQ(timeout, -1);
    GLibRunLoop::runFrame();
    EXPECT_EQ(frames, before + 1);

    loop().removeTurnObserver(observer);
    EXPECT_EQ(ticker, (std::vector<bool>{true, false}));
    EXPECT_FALSE(loop().isTickingFrames());

    driver->setFrameTicker(nullptr);
    loop().addTurnObserver(core::TurnPhase::Animation, [&] { ++frames; });
    EXPECT_EQ(ticker, (std::vector<bool>{true, false})) << "a ticker that is gone hears nothing";
    before = frames;
    ASSERT_TRUE(iterateUntil([&] { return frames >= before + 2; })) << "the timeout again";
}

// When the driver goes, the run loop keeps its frames on its own timers and no longer wakes GLib.
TEST_F(GLibRunLoopTest, WithoutTheDriverTheRunLoopTicksByItself) {
    int frames = 0;
    loop().addTurnObserver(core::TurnPhase::Animation, [&] { ++frames; });
    driver.reset();
    EXPECT_TRUE(loop().isTickingFrames());
    ASSERT_TRUE(loop().nextTimerDue().has_value()) << "its own frame timer";
    loop().post([] {});
    EXPECT_EQ(contextReadiness(), std::make_pair(false, -1)) << "GLib has nothing of ours";
    loop().runOnce();
}
