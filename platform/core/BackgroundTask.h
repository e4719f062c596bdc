#pragma once

#include "platform/core/RunLoop.h"

#include <memory>
#include <thread>
#include <utility>

namespace core {

// One job at a time off the main thread, its result handed back on the main run loop. The
// owner's state is touched only there, never from the worker. Destroying the task, or reset(),
// waits for a running job and drops its result, so a late result never reaches an owner that
// has gone or started over.
class BackgroundTask {
public:
    BackgroundTask() = default;
    ~BackgroundTask() { reset(); }
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // From the job's start until its result has been handed over (or dropped).
    bool isRunning() const { return m_worker.joinable(); }

    // Runs job() on a worker thread, then done(result) on the main run loop. Main thread only; a
    // task that is still running must not be started again.
    template <class Job, class Done> void start(Job job, Done done) {
        m_token = std::make_shared<int>(0);
        m_worker = std::thread([this, token = std::weak_ptr<int>(m_token), job = std::move(job),
                                done = std::move(done)]() mutable {
            auto result = job();
            RunLoop::main().post([this, token, done = std::move(done), result = std::move(result)]() mutable {
                if (!token.lock())
                    return;
                // The worker posted this as its last act.
                m_worker.join();
                done(std::move(result));
            });
        });
    }

    void reset() {
        if (m_worker.joinable())
            m_worker.join();
        m_token.reset();
    }

private:
    std::thread m_worker;
    std::shared_ptr<int> m_token;
};

} // namespace core
