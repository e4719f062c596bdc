#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace gfx_bench {

// The console reporter, plus a closing table of ratios: every benchmark named "<case>/<a>" with
// a partner "<case>/<b>" named in the pairs is divided by it (CPU time per iteration, or the
// manual time of a case that times itself, the median when repeated). Ratios are what the goals are set in,
// so they are printed rather than worked out by hand.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string numerator;   // last name component, for example "ours"
        std::string denominator; // for example "bare"
        std::string goal;        // printed next to the ratio
    };
    explicit RatioReporter(std::vector<Pair> pairs) : m_pairs(std::move(pairs)) {}

    // A benchmark program's main: runs the benchmarks the arguments select and reports them with
    // the ratios of the pairs; 1 for arguments it does not know.
    static int runBenchmarks(int argc, char** argv, std::vector<Pair> pairs);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<Pair> m_pairs;
    std::map<std::string, double> m_cpuTimes; // name -> CPU time per iteration
    std::set<std::string> m_fromMedian;
};

} // namespace gfx_bench
