/*
 * Drives the shared main RunLoop against a VirtualClock that starts at 100.0, so timer times are
 * exact and advance moves time without waiting. The fixture resets the loop before and after each
 * test. The tests cover posted blocks, timers and the order of phases within a turn, and frame
 * ticking driven by animation observers. They also cover outside wake and frame drivers, and the
 * check that timers are used only on the main thread.
 */
#include "platform/core/RunLoop.h"

#include "platform/core/VirtualClock.h"

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using core::RunLoop;

class RunLoopTest : public ::testing::Test {
protected:
    RunLoopTest() {
        // reset comes first so that work left by an earlier test does not run in this one.
        loop.reset();
        loop.setClock(clock);
    }
    ~RunLoopTest() override { loop.reset(); }

    RunLoop& loop = RunLoop::main();
    // Time starts at 100.0, so each expected time below is 100 plus the delay.
    std::shared_ptr<core::VirtualClock> clock = std::make_shared<core::VirtualClock>(100.0);
};

TEST_F(RunLoopTest, PostedBlocksRunInOrderAndLaterPostsWaitForTheNextTurn) {
    std::vector<int> order;
    loop.post([&] {
        order.push_back(1);
        // Posted during a turn, this block waits for the next runOnce.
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
    // Timers fire in order of due time, not scheduling order: b, then r, then a.
    loop.schedule(0.3, [&] { fired.emplace_back("a", loop.now()); });
    loop.schedule(0.1, [&] { fired.emplace_back("b", loop.now()); });
    auto cancelled = loop.schedule(0.2, [&] { fired.emplace_back("never", loop.now()); });
    // The third argument is the repeat interval, so r fires first at 100.25 and then every 0.25.
    auto repeating = loop.schedule(
        0.25, [&] { fired.emplace_back("r", loop.now()); }, 0.25);
    loop.cancel(cancelled);

    // Advancing 0.29 reaches 100.29. b at 100.1 and r at 100.25 fire, a at 100.3 does not, and the
    // cancelled timer never does. Each timer sees loop.now() equal to its own due time.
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
        // Scheduled at 100.1 for 0.1 later, it falls due at 100.2, which is still within the
        // advance, so it fires in the same call.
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
    // runUntil must return true once all 4 × 100 = 400 posts from the threads have run, within the
    // limit of 10.
    EXPECT_TRUE(loop.runUntil([&] { return sum == 400; }, 10));
    for (auto& t : threads)
        t.join();
}

TEST_F(RunLoopTest, RunStopsWhenAskedFromAnotherThread) {
    // With the real clock, run blocks. The stopper posts stop after 50 ms, by which time the 0.01
    // timer has fired once.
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

TEST_F(RunLoopTest, ATurnRunsPostedBlocksTimersThenAnimationLayoutAndDisplay) {
    using core::TurnPhase;
    std::vector<std::string> order;
    // what is captured by value, so each block keeps its own label.
    auto note = [&](std::string what) { return [&order, what] { order.push_back(what); }; };
    loop.addTurnObserver(TurnPhase::Display, note("display observer"));
    loop.addTurnObserver(TurnPhase::Layout, note("layout observer"));
    loop.runInPhase(TurnPhase::Display, note("display block"));
    loop.runInPhase(TurnPhase::Layout, [&] {
        order.push_back("layout block");
        // A later phase of this turn takes it; the same or an earlier one waits for the next.
        loop.runInPhase(TurnPhase::Display, note("display asked by layout"));
        loop.runInPhase(TurnPhase::Layout, note("layout asked by layout"));
        loop.runInPhase(TurnPhase::Animation, note("animation asked by layout"));
    });
    loop.runInPhase(TurnPhase::Animation, note("animation block"));
    loop.schedule(0, note("timer"));
    loop.post(note("posted"));

    // The first turn runs the posted block, the timer due now, the animation block, and then the
    // layout block and its observer. It then runs the display blocks and the display observer. The
    // display block asked by layout joins this turn because display comes later; the animation and
    // layout blocks it asked for wait.
    loop.runOnce();
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "timer", "animation block", "layout block",
                                               "layout observer", "display block", "display asked by layout",
                                               "display observer"}));
    order.clear();
    loop.runOnce();
    // The deferred blocks run in phase order. The layout and display observers run again, as they
    // do on every turn.
    EXPECT_EQ(order, (std::vector<std::string>{"animation asked by layout", "layout asked by layout",
                                               "layout observer", "display observer"}));
}

TEST_F(RunLoopTest, AnimationObserversMakeTheLoopTickAtTheFrameRateAndNothingElseDoes) {
    using core::TurnPhase;
    // Layout and display observers alone schedule nothing.
    auto display = loop.addTurnObserver(TurnPhase::Display, [] {});
    // A display observer alone needs no frames, so no timer is due.
    EXPECT_EQ(loop.nextTimerDue(), std::nullopt);

    std::vector<double> ticks;
    auto tick = loop.addTurnObserver(TurnPhase::Animation, [&] { ticks.push_back(loop.now()); });
    ASSERT_TRUE(loop.isTickingFrames());
    // An animation observer starts frames, and the next one is due 1/60 after now.
    EXPECT_DOUBLE_EQ(*loop.nextTimerDue(), 100 + 1 / 60.0);
    loop.advance(0.1);
    // 6 frames of 1/60 fit in 0.1, the last at 100.1, plus the tick at the start.
    ASSERT_EQ(ticks.size(), 7u); // now, then 6 frames of 1/60 s
    EXPECT_NEAR(ticks.back(), 100.1, 1e-9);

    // A new rate starts a new grid from now; nonsense rates are refused.
    for (double nonsense : {0.0, -30.0, std::nan(""), HUGE_VAL})
        loop.setFrameRate(nonsense);
    EXPECT_EQ(loop.frameRate(), 60);
    loop.setFrameRate(30);
    // The 30 fps grid starts at 100.1, where the clock stands, so the next frame is 1/30 later.
    EXPECT_NEAR(*loop.nextTimerDue(), 100.1 + 1 / 30.0, 1e-9);

    loop.removeTurnObserver(tick);
    EXPECT_FALSE(loop.isTickingFrames());
    EXPECT_EQ(loop.nextTimerDue(), std::nullopt);
    loop.removeTurnObserver(display);
}

// An outside driver: the wake handler hears every post, from any thread; a frame driver takes the
// frames over from the loop's own timers (at once when frames already run) and hands them back
// when it goes; reset drops both.
TEST_F(RunLoopTest, OutsideDriversHearOfPostsAndTakeOverTheFrames) {
    std::atomic<int> wakes{0};
    // The handler is called once per post, whether the post comes from a worker thread or the main
    // thread.
    loop.setWakeHandler([&] { ++wakes; });
    EXPECT_FALSE(loop.hasWaitingWork());
    std::thread([&] { loop.post([] {}); }).join();
    loop.post([] {});
    EXPECT_EQ(wakes, 2);
    EXPECT_TRUE(loop.hasWaitingWork());
    loop.runOnce();
    EXPECT_FALSE(loop.hasWaitingWork());
    // A phase block counts as waiting work, just as a post does.
    loop.runInPhase(core::TurnPhase::Layout, [] {});
    EXPECT_TRUE(loop.hasWaitingWork());
    loop.runOnce();

    std::vector<bool> driver;
    auto tick = loop.addTurnObserver(core::TurnPhase::Animation, [] {});
    ASSERT_TRUE(loop.nextTimerDue().has_value());
    // Frames are already running, so the new driver is told true at once and the loop stops its
    // own frame timers.
    loop.setFrameDriver([&](bool ticking) { driver.push_back(ticking); });
    EXPECT_EQ(driver, std::vector<bool>{true});
    EXPECT_TRUE(loop.isTickingFrames());
    EXPECT_EQ(loop.nextTimerDue(), std::nullopt) << "no frame timers of its own";
    loop.removeTurnObserver(tick);
    EXPECT_EQ(driver, (std::vector<bool>{true, false}));
    EXPECT_FALSE(loop.isTickingFrames());

    tick = loop.addTurnObserver(core::TurnPhase::Animation, [] {});
    loop.setFrameDriver(nullptr);
    // Re-adding the observer tells the driver true. Clearing the driver while frames run tells it
    // false, and the loop then takes frames back with its own timers.
    EXPECT_EQ(driver, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(loop.isTickingFrames());
    EXPECT_TRUE(loop.nextTimerDue().has_value()) << "its own frame timers again";

    loop.setFrameDriver([&](bool ticking) { driver.push_back(ticking); });
    // reset drops both handlers: the post below is not counted, and adding an animation observer
    // does not call the driver.
    loop.reset();
    loop.post([] {});
    EXPECT_EQ(wakes, 2) << "reset drops the wake handler";
    loop.addTurnObserver(core::TurnPhase::Animation, [] {});
    EXPECT_EQ(driver.size(), 5u) << "and the frame driver";
    EXPECT_TRUE(loop.nextTimerDue().has_value());
}

TEST_F(RunLoopTest, TheLoopKnowsItsThreadAndTimersAreForItAlone) {
    EXPECT_TRUE(RunLoop::isMainThread());
    bool fromWorker = true;
    std::thread([&] { fromWorker = RunLoop::isMainThread(); }).join();
    EXPECT_FALSE(fromWorker);
    // A death test in debug builds only: scheduling from a worker thread must stop with this check
    // message.
    EXPECT_DEBUG_DEATH(std::thread([&] { loop.schedule(1, [] {}); }).join(),
                       "check failed: the run loop's timers and phases are used on the main thread only");
}
