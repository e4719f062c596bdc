/*
 * Runs the selected gfx benchmarks with RatioReporter, which ends by printing each pair's time
 * ratio, numerator over denominator, beside its goal text.
 */
#include "bench/gfx/RatioReporter.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    return gfx_bench::RatioReporter::runBenchmarks(
        argc, argv,
        {
            {"ours", "bare", "goal: below 1.3"},
            {"create", "all_frames", "goal: about one frame's share, 1/60 = 0.017"},
            {"create", "one_frame", "goal: about 1"},
            {"frames_40000", "frames_40", "goal: about 1, a step costs the same whatever the frame count"},
        });
}
