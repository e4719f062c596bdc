#include "platform/core/RunLoop.h"

#include "platform/core/VirtualClock.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace core {

namespace {

// A block that keeps posting itself must not hang advance(); this bounds the work of one instant.
constexpr int maxDrainsPerInstant = 100000;

} // namespace

RunLoop& RunLoop::main() {
    static RunLoop loop;
    return loop;
}

RunLoop::RunLoop() : m_clock(std::make_shared<SystemClock>()) {}

void RunLoop::post(Block block) {
    {
        std::lock_guard lock(m_mutex);
        m_posted.push_back(std::move(block));
    }
    m_wake.notify_all();
}

RunLoop::TimerId RunLoop::schedule(double delay, Block block, double repeatInterval) {
    TimerId id = m_nextId++;
    double due = now() + (delay > 0 ? delay : 0);
    m_timers.emplace(id,
                     std::make_pair(due, Timer{std::move(block), repeatInterval > 0 ? repeatInterval : 0}));
    m_queue.emplace(due, id);
    return id;
}

void RunLoop::cancel(TimerId timer) {
    auto it = m_timers.find(timer);
    if (it == m_timers.end())
        return;
    m_queue.erase({it->second.first, timer});
    m_timers.erase(it);
}

bool RunLoop::isScheduled(TimerId timer) const {
    return m_timers.count(timer) != 0;
}

RunLoop::ObserverId RunLoop::addTurnObserver(Block observer) {
    ObserverId id = m_nextId++;
    m_observers.emplace(id, std::make_shared<Block>(std::move(observer)));
    return id;
}

void RunLoop::removeTurnObserver(ObserverId observer) {
    m_observers.erase(observer);
}

double RunLoop::now() const {
    std::lock_guard lock(m_mutex);
    return m_clock->now();
}

std::shared_ptr<Clock> RunLoop::clock() const {
    std::lock_guard lock(m_mutex);
    return m_clock;
}

void RunLoop::setClock(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(m_mutex);
    m_clock = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

bool RunLoop::drainPosted() {
    std::deque<Block> batch;
    {
        std::lock_guard lock(m_mutex);
        batch.swap(m_posted);
    }
    for (auto& block : batch)
        block();
    return !batch.empty();
}

bool RunLoop::fireDueTimers(double until, bool singleTimer) {
    bool fired = false;
    while (!m_queue.empty() && m_queue.begin()->first <= until) {
        auto [due, id] = *m_queue.begin();
        m_queue.erase(m_queue.begin());
        auto it = m_timers.find(id);
        Block block = it->second.second.block;
        double repeat = it->second.second.repeat;
        if (repeat > 0) {
            it->second.first = due + repeat;
            m_queue.emplace(due + repeat, id);
        } else {
            m_timers.erase(it);
        }
        block();
        fired = true;
        if (singleTimer)
            break;
    }
    return fired;
}

void RunLoop::notifyObservers() {
    std::vector<std::shared_ptr<Block>> observers;
    for (auto& [id, block] : m_observers)
        observers.push_back(block);
    for (auto& block : observers)
        (*block)();
}

std::optional<double> RunLoop::nextDue() const {
    if (m_queue.empty())
        return std::nullopt;
    return m_queue.begin()->first;
}

bool RunLoop::runOnce() {
    bool ran = drainPosted();
    ran = fireDueTimers(now(), false) || ran;
    notifyObservers();
    return ran;
}

void RunLoop::advance(double seconds) {
    auto virtualClock = std::dynamic_pointer_cast<VirtualClock>(clock());
    if (!virtualClock) {
        double end = now() + seconds;
        runUntil([&] { return now() >= end; }, seconds + 1);
        return;
    }
    double target = virtualClock->now() + (seconds > 0 ? seconds : 0);
    while (true) {
        // Everything due at the current instant first, posted work included.
        for (int i = 0; i < maxDrainsPerInstant; ++i) {
            bool ran = drainPosted();
            ran = fireDueTimers(virtualClock->now(), false) || ran;
            notifyObservers();
            std::lock_guard lock(m_mutex);
            if (!ran && m_posted.empty())
                break;
        }
        auto due = nextDue();
        if (!due || *due > target)
            break;
        virtualClock->set(*due);
    }
    virtualClock->set(target);
    runOnce();
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
    using Steady = std::chrono::steady_clock;
    Steady::time_point deadline = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                                      std::chrono::duration<double>(timeoutSeconds));
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        if (runOnce())
            continue;
        std::unique_lock lock(m_mutex);
        Steady::time_point wakeAt = deadline;
        if (auto due = nextDue(); due && !m_clock->isVirtual()) {
            auto untilDue = std::chrono::duration<double>(*due - m_clock->now());
            wakeAt = std::min(wakeAt,
                              std::chrono::steady_clock::now() +
                                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(untilDue));
        }
        // Short waits keep a condition that changes without a post (another thread's flag) seen.
        wakeAt = std::min(wakeAt, std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
        m_wake.wait_until(lock, wakeAt, [&] { return !m_posted.empty(); });
    }
    return true;
}

void RunLoop::run() {
    {
        std::lock_guard lock(m_mutex);
        m_stopped = false;
    }
    while (true) {
        runOnce();
        std::unique_lock lock(m_mutex);
        if (m_stopped)
            return;
        if (!m_posted.empty())
            continue;
        auto due = nextDue();
        if (!due) {
            m_wake.wait(lock, [&] { return m_stopped || !m_posted.empty(); });
        } else {
            auto wait = std::chrono::duration<double>(*due - m_clock->now());
            m_wake.wait_for(lock, wait, [&] { return m_stopped || !m_posted.empty(); });
        }
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_wake.notify_all();
}

void RunLoop::reset() {
    {
        std::lock_guard lock(m_mutex);
        m_posted.clear();
        m_stopped = false;
        m_clock = std::make_shared<SystemClock>();
    }
    m_queue.clear();
    m_timers.clear();
    m_observers.clear();
}

} // namespace core
