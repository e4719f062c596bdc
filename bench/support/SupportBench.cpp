// Costs of the support library's hot calls: recording a statistics event (one appended line, however
// big the store already is) and reading an online parameter from the client's store.

#include "platform/core/Bundle.h"
#include "platform/core/FileManager.h"
#include "platform/core/Home.h"
#include "platform/core/PropertyList.h"
#include "platform/services/onlineconfig/OnlineConfigClient.h"
#include "platform/services/statistics/StatisticsClient.h"
#include "support/UpgradeConfig.h"
#include "support/UpgradeEvent.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

// A temporary home and an empty bundle (so no server is configured), removed afterwards.
class Sandbox {
public:
    Sandbox() {
        char pattern[] = "/tmp/support-bench-XXXXXX";
        m_root = mkdtemp(pattern);
        core::FileManager::createDirectories(m_root + "/bundle");
        core::Bundle::main().setResourcePath(m_root + "/bundle");
        core::Home::setDirectory(m_root + "/home");
        statistics::StatisticsClient::shared().resetForTesting();
        onlineconfig::OnlineConfigClient::shared().resetForTesting();
    }
    ~Sandbox() {
        statistics::StatisticsClient::shared().resetForTesting();
        onlineconfig::OnlineConfigClient::shared().resetForTesting();
        std::filesystem::remove_all(m_root);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    std::string home(const std::string& relative) const { return m_root + "/home/" + relative; }

private:
    std::string m_root;
};

long long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

// One event per iteration, into a store that already holds state.range(0) records.
void BM_RecordEvent(benchmark::State& state) {
    Sandbox sandbox;
    auto& client = statistics::StatisticsClient::shared();
    client.startWithAppKey("0123456789abcdef01234567", statistics::ReportPolicy::BatchAtLaunch, "Kavari");
    for (long i = 0; i < state.range(0); ++i)
        UpgradeEvent::event_scoreAlertShow();
    std::string store = sandbox.home("Library/Statistics/events.log");
    long long before = fileSize(store);
    for (auto _ : state)
        UpgradeEvent::event_scoreAlertShow();
    long long written = fileSize(store) - before;
    state.counters["store_bytes_before"] = static_cast<double>(before);
    // The same with an empty and with a large store: a record writes its own line and nothing else.
    state.counters["bytes_written_per_record"] =
        static_cast<double>(written) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordEvent)->Arg(0)->Arg(100000)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void storeParameters(const Sandbox& sandbox) {
    core::Value::Dictionary parameters{{"ONLINE_CONFIG_AD_ENABLE", "1"}, {"ONLINE_CONFIG_SCORE_ALERT", "1"}};
    for (int i = 0; i < 50; ++i)
        parameters.emplace("PARAMETER_" + std::to_string(i), i);
    core::FileManager::createDirectories(sandbox.home("Library/OnlineConfig"));
    core::PropertyList::writeFile(sandbox.home("Library/OnlineConfig/parameters.plist"),
                                  core::Value(parameters));
}

void BM_ReadParameter(benchmark::State& state) {
    Sandbox sandbox;
    storeParameters(sandbox);
    for (auto _ : state)
        benchmark::DoNotOptimize(UpgradeConfig::getCustomeOnlineConfig("ONLINE_CONFIG_AD_ENABLE"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadParameter)->Iterations(1000000);

void BM_ReadScoreAlertSwitch(benchmark::State& state) {
    Sandbox sandbox;
    storeParameters(sandbox);
    for (auto _ : state)
        benchmark::DoNotOptimize(UpgradeConfig::isDisplayShowScoreAlert());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadScoreAlertSwitch)->Iterations(1000000);

} // namespace

BENCHMARK_MAIN();
