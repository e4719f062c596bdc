#pragma once

#include "platform/core/Clock.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

namespace core {

// The stages of a turn that come after the posted blocks and the timers, in this order.
enum class TurnPhase {
    // The frame tick: animations move their presentation values to "now".
    Animation,
    // One layout pass per view tree (a window, or a tree off screen) that asked for one.
    Layout,
    // Drawing what changed, once the tree is laid out.
    Display,
};

// The main run loop. Everything of the app runs on the thread that runs this loop, the main
// thread (isMainThread()); other threads hand work to it with post(), the platform's "dispatch
// onto the main queue".
//
// A turn runs, in order:
//   1. the blocks posted before the turn began (FIFO; a block posted during the turn waits for
//      the next one). Input arrives this way.
//   2. the timers that are due.
//   3. the phases, Animation, Layout, Display. In each phase first the blocks asked for that
//      phase (runInPhase) and then the phase's observers (addTurnObserver). A block asked for a
//      phase still to come in this turn runs in it; one asked for the running or an earlier phase
//      waits for the next turn. So whatever animations and posted work changed is laid out in the
//      same turn, and drawn after that.
//
// Frames. While any observer of the Animation phase is registered (the animation engine keeps
// one while something animates), the loop also turns at frameRate() times per second, on a grid
// of frames that starts when the first such observer comes; each of those turns is a frame
// tick. With no such observer the loop schedules nothing of its own: it sleeps until a block is
// posted or a timer is due. The rate is the display's (60 by default); a desktop window sets the
// rate of the monitor it is on.
//
// Drawing. A renderer hooks into the Display phase: it asks for the phase with runInPhase()
// when something it draws has changed (one block per turn, however many changes), or keeps an
// observer there that draws only when it has marked something. Either way it runs after the
// layout pass of the same turn and sees the presentation values of the frame.
//
// Driven from outside. A desktop drives the loop from its own main loop: a wake handler hears
// of every post (from any thread) so that a loop asleep in its own poll wakes for the turn;
// hasWaitingWork() and nextTimerDue() tell it when the next turn is due; and a frame driver takes
// over the frames: instead of timers on the loop's own grid, it is told when frames start and
// stop and runs a turn (runOnce) at each frame of its own clock, the display's.
//
// Time comes from an injectable clock. With a VirtualClock, advance(seconds) moves time forward
// timer by timer (frame ticks included), setting the clock to each timer's exact due time before
// firing it, so a test sees precisely what has happened by a given moment, frame by frame.
// run() uses the real clock and sleeps between turns until the next timer is due or a block is
// posted.
class RunLoop {
public:
    using Block = std::function<void()>;
    using TimerId = std::uint64_t;
    using ObserverId = std::uint64_t;

    static constexpr double defaultFrameRate = 60;

    // Made before main() runs, on the process's main thread, which is its thread.
    static RunLoop& main();
    // Whether the caller runs on the main run loop's thread.
    static bool isMainThread();
    std::thread::id thread() const { return m_thread; }

    // Thread-safe.
    void post(Block block);
    // Main thread only, like everything below. A repeat interval of 0 makes a one-shot timer.
    TimerId schedule(double delay, Block block, double repeatInterval = 0);
    void cancel(TimerId timer);
    bool isScheduled(TimerId timer) const;
    // When the next timer (a frame tick included) is due; none when nothing is scheduled.
    std::optional<double> nextTimerDue() const;

    // Runs the block once, in the phase of this turn or of the next (see above).
    void runInPhase(TurnPhase phase, Block block);
    // Runs the observer in the phase of every turn; an Animation observer keeps frames coming.
    ObserverId addTurnObserver(TurnPhase phase, Block observer);
    void removeTurnObserver(ObserverId observer);

    // Outside drivers (see above). The wake handler is called on the posting thread, after the
    // block is queued; the frame driver on the main thread, with true when frames start and false
    // when they stop (a driver set while frames run takes them over at once).
    using WakeHandler = std::function<void()>;
    using FrameDriver = std::function<void(bool ticking)>;
    void setWakeHandler(WakeHandler handler);
    void setFrameDriver(FrameDriver driver);
    // Whether a turn has work waiting for it now: posted blocks or blocks asked for a phase.
    bool hasWaitingWork() const;

    // Frame ticks per second while something animates. Rates that are not positive numbers are
    // refused.
    double frameRate() const { return m_frameRate; }
    void setFrameRate(double framesPerSecond);
    bool isTickingFrames() const { return m_frameTimer != 0 || m_drivenFrames; }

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

    // Drops every posted block, timer, phase block, observer and outside driver, and restores
    // the real clock and the default frame rate (test isolation).
    void reset();

private:
    static constexpr std::size_t phaseCount = 3;

    RunLoop();
    TimerId scheduleAt(double due, Block block, double repeatInterval);
    bool drainPosted();
    bool fireDueTimers(double until);
    // Runs turns at the current instant until nothing more is waiting for it.
    void settle();
    // Answers whether a phase block ran.
    bool runPhases();
    bool hasPhaseBlocks() const;
    std::size_t animationObserverCount() const;
    void startFrames();
    void stopFrames();
    void scheduleNextFrame();

    struct Timer {
        Block block;
        double repeat;
    };

    struct Observer {
        TurnPhase phase;
        std::shared_ptr<Block> block;
    };

    std::thread::id m_thread;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Block> m_posted;
    bool m_stopped = false;
    std::shared_ptr<WakeHandler> m_wakeHandler;

    std::shared_ptr<Clock> m_clock;
    std::set<std::pair<double, TimerId>> m_queue;
    std::map<TimerId, std::pair<double, Timer>> m_timers;
    std::map<ObserverId, Observer> m_observers;
    std::array<std::deque<Block>, phaseCount> m_phaseBlocks;
    std::uint64_t m_nextId = 1;

    double m_frameRate = defaultFrameRate;
    TimerId m_frameTimer = 0;
    double m_frameOrigin = 0;
    double m_frameIndex = 0;
    FrameDriver m_frameDriver;
    bool m_drivenFrames = false;
};

} // namespace core
