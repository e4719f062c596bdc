#include "bench/app/GridBenchSession.h"
#include "bench/gfx/RatioReporter.h"

int main(int argc, char** argv) {
    int status = gfx_bench::RatioReporter::runBenchmarks(
        argc, argv, {{"ours", "bare", "goal: below 1.2 (library cell set-up), 1.3 (pack playback)"}});
    app_bench::closeSessions();
    return status;
}
