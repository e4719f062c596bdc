#include "bench/app/ChildTask.h"
#include "bench/app/GridBenchSession.h"
#include "bench/gfx/RatioReporter.h"

// A child-task run answers first and skips the benchmarks. Either way, the sessions are closed
// before main returns, while the program's statics still exist.
int main(int argc, char** argv) {
    if (auto status = app_bench::runChildTaskIfAsked(argc, argv)) {
        app_bench::closeSessions();
        return *status;
    }
    int status = gfx_bench::RatioReporter::runBenchmarks(
        argc, argv,
        {{"ours", "bare",
          "goal: below 1.2 (library cell set-up), 1.3 (pack, first second), 1.1 (pack, steady)"},
         {"guide_over", "playing", "the guide's CPU against the library playing uncovered"}});
    app_bench::closeSessions();
    return status;
}
