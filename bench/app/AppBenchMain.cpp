#include "bench/app/GridBenchSession.h"
#include "bench/gfx/RatioReporter.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    gfx_bench::RatioReporter reporter({
        {"ours", "bare", "goal: below 1.2 (library cell set-up), 1.3 (pack playback)"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    app_bench::closeSessions();
    return 0;
}
