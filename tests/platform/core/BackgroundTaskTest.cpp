/*
 * Tests that a BackgroundTask runs its job on another thread and delivers the result on the main
 * run loop. It also checks that cancelling, destroying or restarting the task returns at once,
 * without waiting for a job that never ends, and that the abandoned job's late result is never
 * delivered. The fixture resets the main loop before and after each test so queued callbacks
 * cannot reach another test.
 */
#include "platform/core/BackgroundTask.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using core::BackgroundTask;
using core::RunLoop;

class BackgroundTaskTest : public ::testing::Test {
protected:
    BackgroundTaskTest() { RunLoop::main().reset(); }
    ~BackgroundTaskTest() override { RunLoop::main().reset(); }
};

TEST_F(BackgroundTaskTest, ResultArrivesOnTheMainLoopAfterTheWorkerEnds) {
    BackgroundTask task;
    auto mainThread = std::this_thread::get_id();
    std::thread::id jobThread, doneThread;
    int result = 0;
    task.start(
        [&] {
            jobThread = std::this_thread::get_id();
            return 42;
        },
        [&](int value) {
            doneThread = std::this_thread::get_id();
            result = value;
        });
    // The task counts as running from start until its completion has been delivered.
    EXPECT_TRUE(task.isRunning());
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return result != 0; }, 30));
    EXPECT_NE(jobThread, mainThread);
    EXPECT_EQ(doneThread, mainThread);
    EXPECT_FALSE(task.isRunning());
}

// A job that runs until its cancel flag goes up; what it shares with the test outlives both.
struct Blocking {
    // The flags are shared pointers captured by copy into the job, so the worker can still write
    // them after the task and this struct are gone.
    std::shared_ptr<std::atomic<bool>> started = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> sawCancel = std::make_shared<std::atomic<bool>>(false);

    auto job() const {
        // The job polls its cancel flag every millisecond and records that it saw the flag before
        // returning.
        return [started = started, sawCancel = sawCancel](const BackgroundTask::CancelFlag& cancelled) {
            started->store(true);
            while (!cancelled->load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sawCancel->store(true);
            return 1;
        };
    }
};

TEST_F(BackgroundTaskTest, CancellingOrDestroyingAbandonsTheJobAtOnceAndDropsItsResult) {
    enum class Stop { Cancel, Destroy, StartAgain };
    // Each pass stops the blocked job a different way: cancel, destroy the task, or start a new
    // job on the same task.
    for (Stop stop : {Stop::Cancel, Stop::Destroy, Stop::StartAgain}) {
        SCOPED_TRACE(static_cast<int>(stop));
        Blocking blocking;
        int delivered = 0;
        auto task = std::make_unique<BackgroundTask>();
        task->start(blocking.job(), [&](int) { ++delivered; });
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return blocking.started->load(); }, 30));

        // The job never ends by itself: a call that waited for it would not return.
        auto before = std::chrono::steady_clock::now();
        int replaced = 0;
        if (stop == Stop::Cancel)
            task->cancel();
        else if (stop == Stop::Destroy)
            task.reset();
        else
            task->start([] { return 2; }, [&](int value) { replaced = value; });
        // Returning within 50 ms shows that none of the three ways joined the blocked worker.
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));
        if (stop == Stop::Cancel) {
            EXPECT_FALSE(task->isRunning());
        }

        // The flag reached the worker, and its late result reaches no one.
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return blocking.sawCancel->load(); }, 30));
        if (stop == Stop::StartAgain) {
            // After a restart, only the new job's result is delivered.
            ASSERT_TRUE(RunLoop::main().runUntil([&] { return replaced == 2; }, 30));
        }
        // Pumping the loop a further 0.05 gives any late result from the abandoned job time to
        // arrive, and none does.
        RunLoop::main().runUntil([] { return false; }, 0.05);
        EXPECT_EQ(delivered, 0);
    }
}
