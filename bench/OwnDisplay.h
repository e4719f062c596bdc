#pragma once

namespace bench_display {

// Runs the program again under a display server and a session bus of its own (xvfb-run,
// dbus-run-session), so that no desktop session's app or bus answers it; returns only once it is
// there. Without xvfb-run it says so and exits 0, having measured nothing.
void runOnOwnDisplay(int argc, char** argv, const char* program);

} // namespace bench_display
