/*
 * Runs the main loop's turns. drainPosted runs the blocks other threads queued, fireDueTimers runs
 * timers from an ordered set of (due, id) kept in step with a map of each timer's due time and
 * block, and runPhases runs each phase's blocks and then its observers. The mutex guards only the
 * posted queue, stop flag, wake handler and clock; timers, observers, phase blocks and frame state
 * belong to the main thread. Frame ticks are one-shot timers that reschedule themselves, unless a
 * frame driver takes over. settle, advance, runUntil and run are all built from runOnce.
 */
#include "platform/core/RunLoop.h"

#include "platform/core/Check.h"
#include "platform/core/VirtualClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

namespace core {

namespace {

// A block that keeps posting itself must not hang advance(); this bounds the work of one instant.
constexpr int maxDrainsPerInstant = 100000;

// The main loop is made during static initialisation, which runs on the process's main thread,
// so that its thread is known before any worker could ask.
[[maybe_unused]] RunLoop& mainLoopAtStart = RunLoop::main();

constexpr const char* offMainThread = "the run loop's timers and phases are used on the main thread only";

} // namespace

RunLoop& RunLoop::main() {
    // Never destroyed: a worker abandoned at exit may still post to it while the process's other
    // statics are going away.
    static RunLoop* loop = new RunLoop();
    return *loop;
}

bool RunLoop::isMainThread() {
    return std::this_thread::get_id() == main().m_thread;
}

// The thread that constructs the loop becomes its thread; a new loop starts on the system clock.
RunLoop::RunLoop() : m_thread(std::this_thread::get_id()), m_clock(std::make_shared<SystemClock>()) {}

// The wake handler is copied out under the lock and called after the lock is released, so a
// handler that posts or replaces itself does not deadlock. The shared_ptr keeps it alive even if
// setWakeHandler swaps it meanwhile; notify_all wakes a run() or runUntil() asleep on m_wake.
void RunLoop::post(Block block) {
    std::shared_ptr<WakeHandler> wake;
    {
        std::lock_guard lock(m_mutex);
        m_posted.push_back(std::move(block));
        wake = m_wakeHandler;
    }
    m_wake.notify_all();
    if (wake && *wake)
        (*wake)();
}

void RunLoop::setWakeHandler(WakeHandler handler) {
    // An empty handler is stored as null, which post() skips.
    auto shared = handler ? std::make_shared<WakeHandler>(std::move(handler)) : nullptr;
    std::lock_guard lock(m_mutex);
    m_wakeHandler = std::move(shared);
}

void RunLoop::setFrameDriver(FrameDriver driver) {
    CORE_CHECK(isMainThread(), offMainThread);
    // Stopping under the old arrangement and restarting under the new one hands running frames
    // over at once: the old driver hears false, and the new driver (or the timer grid) starts.
    bool ticking = isTickingFrames();
    if (ticking)
        stopFrames();
    m_frameDriver = std::move(driver);
    if (ticking)
        startFrames();
}

bool RunLoop::hasWaitingWork() const {
    std::lock_guard lock(m_mutex);
    return !m_posted.empty() || hasPhaseBlocks();
}

// A negative delay becomes 0, so the timer is due now and fires in the next turn's timer step.
RunLoop::TimerId RunLoop::schedule(double delay, Block block, double repeatInterval) {
    return scheduleAt(now() + (delay > 0 ? delay : 0), std::move(block), repeatInterval);
}

RunLoop::TimerId RunLoop::scheduleAt(double due, Block block, double repeatInterval) {
    CORE_CHECK(isMainThread(), offMainThread);
    // Ids come from one counter shared with observers and starting at 1, so 0 never names a timer
    // and marks "no frame timer". m_nextId is never reset, so an id from before reset() cannot
    // match a later timer.
    TimerId id = m_nextId++;
    m_timers.emplace(id,
                     std::make_pair(due, Timer{std::move(block), repeatInterval > 0 ? repeatInterval : 0}));
    // The timer now lives in both m_timers and m_queue; every removal must drop it from both.
    m_queue.emplace(due, id);
    return id;
}

void RunLoop::cancel(TimerId timer) {
    CORE_CHECK(isMainThread(), offMainThread);
    auto it = m_timers.find(timer);
    if (it == m_timers.end())
        return;
    // The set key is rebuilt from the stored due time, which fireDueTimers moves forward for
    // repeating timers, so it matches the queued entry.
    m_queue.erase({it->second.first, timer});
    m_timers.erase(it);
}

bool RunLoop::isScheduled(TimerId timer) const {
    return m_timers.count(timer) != 0;
}

std::optional<double> RunLoop::nextTimerDue() const {
    if (m_queue.empty())
        return std::nullopt;
    // The set orders by due time, then id, so timers due at the same moment fire in the order they
    // were scheduled.
    return m_queue.begin()->first;
}

void RunLoop::runInPhase(TurnPhase phase, Block block) {
    CORE_CHECK(isMainThread(), offMainThread);
    m_phaseBlocks[static_cast<std::size_t>(phase)].push_back(std::move(block));
}

RunLoop::ObserverId RunLoop::addTurnObserver(TurnPhase phase, Block observer) {
    CORE_CHECK(isMainThread(), offMainThread);
    ObserverId id = m_nextId++;
    // The observer is held through a shared_ptr so runPhases can call a snapshot of it even if it
    // removes itself during the call.
    m_observers.emplace(id, Observer{phase, std::make_shared<Block>(std::move(observer))});
    // Frames start when an Animation observer arrives while no frame timer is pending; the grid's
    // origin is this moment.
    if (phase == TurnPhase::Animation && m_frameTimer == 0)
        startFrames();
    return id;
}

void RunLoop::removeTurnObserver(ObserverId observer) {
    CORE_CHECK(isMainThread(), offMainThread);
    auto it = m_observers.find(observer);
    if (it == m_observers.end())
        return;
    bool animation = it->second.phase == TurnPhase::Animation;
    m_observers.erase(it);
    if (animation && animationObserverCount() == 0)
        stopFrames();
}

std::size_t RunLoop::animationObserverCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_observers.begin(), m_observers.end(),
                      [](const auto& entry) { return entry.second.phase == TurnPhase::Animation; }));
}

void RunLoop::setFrameRate(double framesPerSecond) {
    // NaN, infinities, zero and negative rates are ignored. Restarting after the change puts the
    // new grid's origin at now.
    if (!std::isfinite(framesPerSecond) || framesPerSecond <= 0)
        return;
    bool ticking = isTickingFrames();
    if (ticking)
        stopFrames();
    m_frameRate = framesPerSecond;
    // A new grid from now on.
    if (ticking)
        startFrames();
}

void RunLoop::startFrames() {
    // With a driver the loop schedules nothing of its own and only tells the driver; otherwise the
    // first tick is at origin + 1/rate.
    if (m_frameDriver) {
        m_drivenFrames = true;
        m_frameDriver(true);
        return;
    }
    m_frameOrigin = now();
    m_frameIndex = 0;
    scheduleNextFrame();
}

void RunLoop::stopFrames() {
    // The driver hears false only if it was last told true.
    if (m_drivenFrames) {
        m_drivenFrames = false;
        if (m_frameDriver)
            m_frameDriver(false);
    }
    if (m_frameTimer != 0)
        cancel(m_frameTimer);
    m_frameTimer = 0;
}

void RunLoop::scheduleNextFrame() {
    // Frames sit on a grid from the origin, computed rather than summed so that frame 30 at 60
    // per second is exactly half a second in; a loop that fell behind skips to the next frame.
    double behind = std::floor((now() - m_frameOrigin) * m_frameRate) + 1;
    // Example at 60 per second, origin 10.0: a tick handled at 10.05 gives floor(3)+1 = 4, so with
    // index 1 the next is max(2, 4) = 4, due 10.0667, skipping missed frames. On time the two
    // agree; the max guarantees progress when rounding puts floor one short.
    m_frameIndex = std::max(m_frameIndex + 1, behind);
    m_frameTimer = scheduleAt(
        m_frameOrigin + m_frameIndex / m_frameRate,
        [this] {
            // The fired one-shot is already gone from m_timers; clearing the id keeps stopFrames
            // from cancelling a stale one. The tick does nothing else: it only wakes the loop, and
            // the Animation observers run in that turn's phases.
            m_frameTimer = 0;
            scheduleNextFrame();
        },
        0);
}

double RunLoop::now() const {
    // Read under the mutex because setClock may swap the clock pointer.
    std::lock_guard lock(m_mutex);
    return m_clock->now();
}

std::shared_ptr<Clock> RunLoop::clock() const {
    std::lock_guard lock(m_mutex);
    return m_clock;
}

void RunLoop::setClock(std::shared_ptr<Clock> clock) {
    {
        std::lock_guard lock(m_mutex);
        // A null clock means the system clock again.
        m_clock = clock ? std::move(clock) : std::make_shared<SystemClock>();
    }
    // Frames keep their rate on the new clock's time line.
    if (isTickingFrames()) {
        stopFrames();
        startFrames();
    }
}

bool RunLoop::drainPosted() {
    std::deque<Block> batch;
    {
        // Swapped out under the lock and run without it, so blocks posted by these blocks wait for
        // the next turn instead of extending this one.
        std::lock_guard lock(m_mutex);
        batch.swap(m_posted);
    }
    for (auto& block : batch)
        block();
    return !batch.empty();
}

bool RunLoop::fireDueTimers(double until) {
    bool fired = false;
    // The head is re-read each pass, so a timer scheduled by a block and already due also fires in
    // this call. A repeat is rescheduled from its due time, not from now, so it does not drift but
    // catches up: due 1.0, repeat 0.5, until 2.2 fires at 1.0, 1.5 and 2.0 in one call.
    while (!m_queue.empty() && m_queue.begin()->first <= until) {
        auto [due, id] = *m_queue.begin();
        m_queue.erase(m_queue.begin());
        auto it = m_timers.find(id);
        // Copied before a one-shot's entry is erased, which would destroy the block while it runs;
        // the block may also cancel or reschedule its own timer.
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
    }
    return fired;
}

bool RunLoop::runPhases() {
    bool ran = false;
    for (std::size_t phase = 0; phase < phaseCount; ++phase) {
        // Blocks asked for this phase while it runs wait for the next turn.
        std::deque<Block> blocks;
        // Swapping only this phase's queue means a block asked for a later phase lands in a queue
        // not yet swapped and runs this turn, while one asked for this or an earlier phase waits
        // for the next turn.
        blocks.swap(m_phaseBlocks[phase]);
        for (auto& block : blocks)
            block();
        ran = ran || !blocks.empty();

        // A snapshot, so observers added or removed during a call do not disturb the iteration.
        std::vector<std::shared_ptr<Block>> observers;
        for (auto& [id, observer] : m_observers) {
            if (static_cast<std::size_t>(observer.phase) == phase)
                observers.push_back(observer.block);
        }
        for (auto& observer : observers)
            (*observer)();
    }
    // Observers are not counted, so a registered observer alone does not make runOnce report work
    // and keep run() or runUntil() from sleeping.
    return ran;
}

bool RunLoop::hasPhaseBlocks() const {
    return std::any_of(m_phaseBlocks.begin(), m_phaseBlocks.end(),
                       [](const auto& blocks) { return !blocks.empty(); });
}

bool RunLoop::runOnce() {
    CORE_CHECK(isMainThread(), "the main run loop runs on the main thread only");
    bool ran = drainPosted();
    ran = fireDueTimers(now()) || ran;
    ran = runPhases() || ran;
    return ran;
}

void RunLoop::settle() {
    // Turns repeat while posted blocks, phase blocks or due timers remain, capped at
    // maxDrainsPerInstant turns.
    for (int i = 0; i < maxDrainsPerInstant; ++i) {
        runOnce();
        auto due = nextTimerDue();
        bool timerDue = due && *due <= now();
        std::lock_guard lock(m_mutex);
        if (m_posted.empty() && !hasPhaseBlocks() && !timerDue)
            break;
    }
}

void RunLoop::advance(double seconds) {
    auto virtualClock = std::dynamic_pointer_cast<VirtualClock>(clock());
    if (!virtualClock) {
        // On a real clock this just runs turns in real time, with one second of slack on the
        // timeout.
        double end = now() + seconds;
        runUntil([&] { return now() >= end; }, seconds + 1);
        return;
    }
    // A negative interval counts as 0 on a virtual clock.
    double target = virtualClock->now() + (seconds > 0 ? seconds : 0);
    while (true) {
        // Everything due at the current instant first, posted work included.
        settle();
        auto due = nextTimerDue();
        if (!due || *due > target)
            break;
        // Example from 0 with timers at 0.3 and 0.7, advance(1): settle at 0, set 0.3 and settle
        // (firing it), set 0.7 and settle, then set 1 and settle.
        virtualClock->set(*due);
    }
    // The last timer may have fallen due at the target itself, settled already.
    if (virtualClock->now() != target) {
        virtualClock->set(target);
        settle();
    }
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
    using Steady = std::chrono::steady_clock;
    // The deadline is always on the steady clock, whatever clock the loop uses.
    Steady::time_point deadline = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                                      std::chrono::duration<double>(timeoutSeconds));
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        // No sleep while work ran or phase blocks wait.
        if (runOnce() || hasPhaseBlocks())
            continue;
        std::unique_lock lock(m_mutex);
        Steady::time_point wakeAt = deadline;
        // A virtual clock does not move while waiting, so its timers set no wake time; only the 10
        // ms cap and posts wake the wait.
        if (auto due = nextTimerDue(); due && !m_clock->isVirtual()) {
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
        // Clears a stop flag left from an earlier run.
        m_stopped = false;
    }
    while (true) {
        runOnce();
        std::unique_lock lock(m_mutex);
        if (m_stopped)
            return;
        if (!m_posted.empty() || hasPhaseBlocks())
            continue;
        auto due = nextTimerDue();
        if (!due) {
            // No timers: sleep until a post or stop().
            m_wake.wait(lock, [&] { return m_stopped || !m_posted.empty(); });
        } else {
            auto wait = std::chrono::duration<double>(*due - m_clock->now());
            // A timer already overdue gives a negative wait, which returns at once.
            m_wake.wait_for(lock, wait, [&] { return m_stopped || !m_posted.empty(); });
        }
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(m_mutex);
        // The flag is set under the lock before notifying, so a sleeping run() sees it when its
        // predicate is re-checked.
        m_stopped = true;
    }
    m_wake.notify_all();
}

void RunLoop::reset() {
    // Moved out first: a block's captures may call back into the loop as they go.
    std::deque<Block> posted;
    {
        std::lock_guard lock(m_mutex);
        posted.swap(m_posted);
        m_stopped = false;
        m_clock = std::make_shared<SystemClock>();
        m_wakeHandler.reset();
    }
    // The driver is dropped without being told frames stopped.
    auto frameDriver = std::move(m_frameDriver);
    m_frameDriver = nullptr;
    m_drivenFrames = false;
    // The containers are moved into locals so their blocks are destroyed at the end of reset,
    // after the loop is already emptied.
    auto timers = std::move(m_timers);
    auto observers = std::move(m_observers);
    auto phaseBlocks = std::move(m_phaseBlocks);
    // Moved-from containers are left valid but unspecified, so they are cleared explicitly.
    m_timers.clear();
    m_queue.clear();
    m_observers.clear();
    for (auto& blocks : m_phaseBlocks)
        blocks.clear();
    m_frameTimer = 0;
    m_frameRate = defaultFrameRate;
}

} // namespace core
