#pragma once

#include <functional>
#include <memory>

namespace desktop {

// Lets the GLib main loop (the default main context) drive the main run loop, so that the
// desktop's events and the app's turns share one thread and one sleep:
// - a source of the context is ready whenever the run loop has work waiting (posted blocks,
//   blocks asked for a phase) or a timer due, and runs one turn when dispatched; otherwise it
//   lets the context sleep until the next timer is due (rounded up to the millisecond) or for
//   good;
// - the source runs below GTK's input and redraw priorities, so that the desktop's events are seen
//   first and the window is painted however late the turns run;
// - a post from any thread wakes the context (g_main_context_wakeup);
// - frames (while something animates) come from a frame ticker, the window's frame clock, which
//   runs a turn at each frame; without one, from a GLib timeout at the run loop's frame rate.
// With nothing waiting, nothing due and nothing animating, the process sleeps in poll: an idle
// app takes no CPU. One at a time, made and used on the main thread.
class GLibRunLoop {
public:
    // Asked to start (true) or stop (false) calling runFrame() at every frame.
    using FrameTicker = std::function<void(bool ticking)>;

    GLibRunLoop();
    ~GLibRunLoop();
    GLibRunLoop(const GLibRunLoop&) = delete;
    GLibRunLoop& operator=(const GLibRunLoop&) = delete;

    // A ticker set while frames run takes them over at once; none goes back to the timeout.
    void setFrameTicker(FrameTicker ticker);
    // One frame's turn; for the ticker to call.
    static void runFrame();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace desktop
