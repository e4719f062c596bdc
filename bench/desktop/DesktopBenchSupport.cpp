/*
 * CPU clocks read through clock_gettime, a ratio of CPU time to time on the main run loop's clock,
 * and pumping of the GLib default context for a span of that clock.
 */
#include "bench/desktop/DesktopBenchSupport.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/Animator.h"

#include <ctime>
#include <glib.h>

namespace desktop_bench {

namespace {

// Folds the timespec into seconds: 2 s and 500,000,000 ns give 2.5.
double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

double processSeconds() {
    return seconds(CLOCK_PROCESS_CPUTIME_ID);
}

double threadSeconds() {
    return seconds(CLOCK_THREAD_CPUTIME_ID);
}

CoreShare::CoreShare() : cpuStart(processSeconds()), realStart(core::RunLoop::main().now()) {}

double CoreShare::share() const {
    return (processSeconds() - cpuStart) / (core::RunLoop::main().now() - realStart);
}

void runFor(double seconds) {
    auto& loop = core::RunLoop::main();
    double end = loop.now() + seconds;
    // The one-shot timeout is rounded to whole milliseconds (1/60 s gives 17). It makes the
    // blocking iteration wake by the end even when nothing else is pending, and it is destroyed
    // afterwards if it never fired.
    guint wake = g_timeout_add_full(
        G_PRIORITY_DEFAULT, guint(seconds * 1000 + 0.5), [](gpointer) { return G_SOURCE_REMOVE; }, nullptr,
        nullptr);
    while (loop.now() < end)
        g_main_context_iteration(nullptr, TRUE);
    if (GSource* source = g_main_context_find_source_by_id(nullptr, wake))
        g_source_destroy(source);
}

void tearDown() {
    ui::Animator::main().reset();
    core::RunLoop::main().reset();
}

} // namespace desktop_bench
