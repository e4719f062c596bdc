#include "bench/OwnDisplay.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace bench_display {

// Replaces the process with xvfb-run, which runs the same arguments under dbus-run-session.
// STICKERS_BENCH_XVFB is set so that the new copy returns at once instead of relaunching.
void runOnOwnDisplay(int argc, char** argv, const char* program) {
    if (std::getenv("STICKERS_BENCH_XVFB"))
        return;
    std::vector<const char*> arguments{
        "xvfb-run", "-a", "dbus-run-session", "--", "env", "STICKERS_BENCH_XVFB=1", "GTK_A11Y=none"};
    for (int i = 0; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    // execvp returns only on failure.
    execvp("xvfb-run", const_cast<char**>(arguments.data()));
    std::fprintf(stderr, "%s: needs xvfb-run (scripts/deps installs it); nothing measured\n", program);
    std::exit(0);
}

} // namespace bench_display
