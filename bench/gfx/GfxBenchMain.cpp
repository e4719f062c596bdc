#include "bench/gfx/RatioReporter.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    gfx_bench::RatioReporter reporter({
        {"ours", "bare", "goal: below 1.3"},
        {"create", "all_frames", "goal: about one frame's share, 1/60 = 0.017"},
        {"create", "one_frame", "goal: about 1"},
        {"frames_40000", "frames_40", "goal: about 1, a step costs the same whatever the frame count"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
