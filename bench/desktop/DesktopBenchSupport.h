#pragma once

// What the desktop benchmarks share: the process's CPU time, the share of a core, and real time on
// the GLib main loop.
namespace desktop_bench {

constexpr double frameInterval = 1.0 / 60;

// CPU seconds of the whole process (GTK may draw on threads of its own) and of the calling thread.
double processSeconds();
double threadSeconds();

// The share of one core the process took since it was made (CPU seconds over real seconds).
struct CoreShare {
    CoreShare();
    double share() const;

    double cpuStart;
    double realStart;
};

// Runs the GLib main loop for that much real time.
void runFor(double seconds);
// Drops what a case left on the run loop and the animation engine.
void tearDown();

} // namespace desktop_bench
