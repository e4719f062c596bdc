#pragma once

#include "platform/core/Clock.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

namespace core {

// The main run loop. Everything of the app runs on the thread that runs this loop; other
// threads hand work to it with post(), the platform's "dispatch onto the main queue".
//
// A turn runs, in order: the blocks posted before the turn began (FIFO; a block posted during
// the turn waits for the next one), the timers that are due, then the turn observers (animation
// ticks, layout). Time comes from an injectable clock. With a VirtualClock, advance(seconds)
// moves time forward timer by timer, setting the clock to each timer's exact due time before
// firing it, so a test sees precisely what has happened by a given moment. run() uses the real
// clock and sleeps between turns until the next timer is due or a block is posted.
class RunLoop {
public:
    using Block = std::function<void()>;
    using TimerId = std::uint64_t;
    using ObserverId = std::uint64_t;

    static RunLoop& main();

    // Thread-safe.
    void post(Block block);
    // Main thread only. A repeat interval of 0 makes a one-shot timer.
    TimerId schedule(double delay, Block block, double repeatInterval = 0);
    void cancel(TimerId timer);
    bool isScheduled(TimerId timer) const;

    ObserverId addTurnObserver(Block observer);
    void removeTurnObserver(ObserverId observer);

    double now() const;
    std::shared_ptr<Clock> clock() const;
    void setClock(std::shared_ptr<Clock> clock);

    // One turn at the current time; answers whether any block or timer ran.
    bool runOnce();
    // Moves a virtual clock forward by the interval, running everything that falls due on the
    // way; with the real clock it runs turns until that much real time has passed.
    void advance(double seconds);
    // Runs turns until done() holds or the real-time limit passes (for tests that wait on
    // worker threads); answers done().
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds);
    // Runs until stop(), which any thread may call.
    void run();
    void stop();

    // Drops every posted block, timer and observer and restores the real clock (test isolation).
    void reset();

private:
    RunLoop();
    bool drainPosted();
    bool fireDueTimers(double until, bool singleTimer);
    void notifyObservers();
    std::optional<double> nextDue() const;

    struct Timer {
        Block block;
        double repeat;
    };

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Block> m_posted;
    bool m_stopped = false;

    std::shared_ptr<Clock> m_clock;
    std::set<std::pair<double, TimerId>> m_queue;
    std::map<TimerId, std::pair<double, Timer>> m_timers;
    std::map<ObserverId, std::shared_ptr<Block>> m_observers;
    std::uint64_t m_nextId = 1;
};

} // namespace core
