#include "bench/gfx/RatioReporter.h"

#include <cstdio>

namespace gfx_bench {

int RatioReporter::runBenchmarks(int argc, char** argv, std::vector<Pair> pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred)
            continue;
        // The name without what the run options add (min_time, process_time, ...), so that the
        // two sides of a pair meet whatever options each was measured with.
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty())
            name.append(1, '/').append(run.run_name.args);
        // A case timed by hand (the CPU time of a child process) gives its time as the manual time.
        double time =
            run.run_name.time_type == "manual_time" ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
        // With --benchmark_repetitions the median stands for the case; otherwise the one run.
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
            m_cpuTimes[name] = time;
            m_fromMedian.insert(name);
        } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !m_fromMedian.count(name)) {
            m_cpuTimes[name] = time;
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\nRatios (CPU time per iteration)\n");
    for (const auto& [name, time] : m_cpuTimes) {
        auto slash = name.rfind('/');
        if (slash == std::string::npos)
            continue;
        std::string base = name.substr(0, slash), last = name.substr(slash + 1);
        for (const Pair& pair : m_pairs) {
            if (last != pair.numerator)
                continue;
            auto partner = m_cpuTimes.find(base + "/" + pair.denominator);
            if (partner == m_cpuTimes.end() || partner->second <= 0)
                continue;
            std::printf("  %-40s %s / %s = %.3f   (%s)\n", base.c_str(), pair.numerator.c_str(),
                        pair.denominator.c_str(), time / partner->second, pair.goal.c_str());
        }
    }
}

} // namespace gfx_bench
