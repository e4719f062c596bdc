#include "platform/core/BackgroundTask.h"

#include <atomic>
#include <gtest/gtest.h>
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
    EXPECT_TRUE(task.isRunning());
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return result != 0; }, 30));
    EXPECT_NE(jobThread, mainThread);
    EXPECT_EQ(doneThread, mainThread);
    EXPECT_FALSE(task.isRunning());
}

TEST_F(BackgroundTaskTest, ResetAndDestructionDropALateResult) {
    std::atomic<bool> release{false};
    int delivered = 0;
    auto slowJob = [&] {
        while (!release)
            std::this_thread::yield();
        return 1;
    };
    {
        BackgroundTask gone;
        gone.start(slowJob, [&](int) { ++delivered; });
        release = true;
    } // waits for the job; its result is already posted
    BackgroundTask task;
    release = false;
    task.start(slowJob, [&](int) { ++delivered; });
    release = true;
    task.reset();
    EXPECT_FALSE(task.isRunning());
    RunLoop::main().runOnce();
    EXPECT_EQ(delivered, 0);

    // A task that has been reset can start again.
    task.start([] { return 2; }, [&](int value) { delivered += value; });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return delivered == 2; }, 30));
}
