#include "platform/desktop/GLibRunLoop.h"

#include "platform/core/RunLoop.h"

#include <climits>
#include <cmath>
#include <glib.h>

namespace desktop {

namespace {

core::RunLoop& loop() {
    return core::RunLoop::main();
}

// Milliseconds until the next turn is due: 0 for now, -1 for never.
int millisecondsUntilDue() {
    if (loop().hasWaitingWork())
        return 0;
    auto due = loop().nextTimerDue();
    if (!due)
        return -1;
    double remaining = (*due - loop().now()) * 1000;
    if (!(remaining > 0))
        return 0;
    return remaining >= double(INT_MAX) ? INT_MAX : int(std::ceil(remaining));
}

gboolean prepare(GSource*, gint* timeout) {
    *timeout = millisecondsUntilDue();
    return *timeout == 0;
}

gboolean check(GSource*) {
    return millisecondsUntilDue() == 0;
}

gboolean dispatch(GSource*, GSourceFunc, gpointer) {
    loop().runOnce();
    return G_SOURCE_CONTINUE;
}

GSourceFuncs sourceFuncs = {prepare, check, dispatch, nullptr, nullptr, nullptr};

// Just below GTK's redraw (GDK_PRIORITY_REDRAW, G_PRIORITY_HIGH_IDLE + 20): GLib runs only the most
// urgent of the ready sources, so a loop that always has work due (timers running late on a busy
// machine) would otherwise keep the window from ever being painted. Input comes first either way.
constexpr int turnPriority = G_PRIORITY_HIGH_IDLE + 21;

gboolean onFrameTimeout(gpointer) {
    GLibRunLoop::runFrame();
    return G_SOURCE_CONTINUE;
}

} // namespace

struct GLibRunLoop::State {
    GMainContext* context = g_main_context_default();
    GSource* source = nullptr;
    FrameTicker ticker;
    bool ticking = false;
    guint frameTimeout = 0;

    void start() {
        if (ticker) {
            ticker(true);
            return;
        }
        double rate = loop().frameRate();
        guint interval = guint(std::max(1.0, std::round(1000 / rate)));
        frameTimeout = g_timeout_add_full(G_PRIORITY_DEFAULT, interval, onFrameTimeout, nullptr, nullptr);
    }

    void stop() {
        if (ticker)
            ticker(false);
        if (frameTimeout != 0)
            g_source_remove(frameTimeout);
        frameTimeout = 0;
    }
};

GLibRunLoop::GLibRunLoop() : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    s.source = g_source_new(&sourceFuncs, sizeof(GSource));
    g_source_set_name(s.source, "main run loop");
    g_source_set_priority(s.source, turnPriority);
    g_source_attach(s.source, s.context);
    GMainContext* context = s.context;
    loop().setWakeHandler([context] { g_main_context_wakeup(context); });
    loop().setFrameDriver([&s](bool ticking) {
        s.ticking = ticking;
        if (ticking)
            s.start();
        else
            s.stop();
    });
}

GLibRunLoop::~GLibRunLoop() {
    State& s = *m_state;
    loop().setFrameDriver(nullptr);
    loop().setWakeHandler(nullptr);
    if (s.ticking)
        s.stop();
    g_source_destroy(s.source);
    g_source_unref(s.source);
}

void GLibRunLoop::setFrameTicker(FrameTicker ticker) {
    State& s = *m_state;
    if (s.ticking)
        s.stop();
    s.ticker = std::move(ticker);
    if (s.ticking)
        s.start();
}

void GLibRunLoop::runFrame() {
    loop().runOnce();
}

} // namespace desktop
