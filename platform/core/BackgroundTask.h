#pragma once

#include "platform/core/Check.h"
#include "platform/core/RunLoop.h"

#include <atomic>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>

namespace core {

// One job at a time off the main thread, its result handed back on the main run loop. The
// owner's state is touched only there, never from the worker.
//
// Nothing waits for the worker. cancel() (and the task's end) raises the job's cancel flag and
// abandons it at once: its result is dropped, however late it comes, and the worker thread ends
// on its own. A job that may take long (an HTTP exchange) watches the flag and stops early; the
// worker owns everything it uses (copies, shared state), never the task or its owner.
class BackgroundTask {
public:
    // Raised once the job has been abandoned.
    using CancelFlag = std::shared_ptr<const std::atomic<bool>>;

    BackgroundTask() = default;
    ~BackgroundTask() { cancel(); }
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // From the job's start until its result has been handed over or it was cancelled.
    bool isRunning() const { return m_cancelled != nullptr; }

    // Runs job(cancelFlag) (or job()) on a worker thread, then done(result) on the main run loop.
    // Main thread only; a job still running is cancelled first.
    template <class Job, class Done> void start(Job job, Done done) {
        CORE_CHECK(RunLoop::isMainThread(), "a background task is started from the main thread");
        cancel();
        auto cancelled = std::make_shared<std::atomic<bool>>(false);
        m_cancelled = cancelled;
        std::thread([this, cancelled, job = std::move(job), done = std::move(done)]() mutable {
            auto result = run(job, CancelFlag(cancelled));
            // Posted even when abandoned, so that `done` and the result are let go of on the main
            // thread, where whatever they hold lives.
            RunLoop::main().post(
                [this, cancelled, done = std::move(done), result = std::move(result)]() mutable {
                    // The flag is raised on the main thread before the task goes, so while it is
                    // down the task is still there.
                    if (cancelled->load())
                        return;
                    m_cancelled.reset();
                    done(std::move(result));
                });
        }).detach();
    }

    // Abandons the running job, if any: its flag goes up and its result will be dropped.
    void cancel() {
        if (m_cancelled)
            m_cancelled->store(true);
        m_cancelled.reset();
    }

private:
    template <class Job> static auto run(Job& job, const CancelFlag& cancelled) {
        if constexpr (std::is_invocable_v<Job&, const CancelFlag&>)
            return job(cancelled);
        else
            return job();
    }

    std::shared_ptr<std::atomic<bool>> m_cancelled;
};

} // namespace core
