// The catalogue against the bare library work it stands on: building the catalogue of a 10,000-pack
// bundle against libplist parsing its info.plist, and recording a sticker in a full recent list
// against one durable atomic libplist write of the same array (write, fsync, rename, fsync of the
// folder: what keeping the list across a power cut costs at least). Compare the pairs' times: the
// catalogue should stay below 1.5 times the parse, the recent write below 2 times the bare write.
//
// A 100,000-pack list is parsed on a worker: CatalogueLoad100k is the real time from making the
// catalogue to its packs installed on the main loop (goal: at most 0.5 s), and its CPU time the
// main thread's share of it, against the bare parse of the same list.

#include "app/ExpressionDataManager.h"
#include "platform/core/Bundle.h"
#include "platform/core/FileManager.h"
#include "platform/core/Home.h"
#include "platform/core/Path.h"
#include "platform/core/PropertyList.h"
#include "platform/core/RunLoop.h"
#include "tools/LargeCatalogue.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <plist/plist.h>
#include <unistd.h>

namespace {

struct Fixture {
    std::string root;
    Fixture() {
        char pattern[] = "/tmp/catalogue-bench-XXXXXX";
        root = mkdtemp(pattern);
        tools::writeLargeCatalogue(root + "/bundle", 10000);
        core::Bundle::main().setResourcePath(root + "/bundle");
        core::Home::setDirectory(root + "/home");
    }
    ~Fixture() { std::filesystem::remove_all(root); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_CatalogueCreation(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        ExpressionDataManager catalogue;
        benchmark::DoNotOptimize(catalogue.installedExps()->size());
    }
    state.counters["packs"] = 10000;
}
BENCHMARK(BM_CatalogueCreation)->Unit(benchmark::kMillisecond);

// The anchor: the list read and parsed by libplist alone.
void parseWithLibplist(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        auto bytes = core::FileManager::readFile(path);
        plist_t root = nullptr;
        plist_from_memory(reinterpret_cast<const char*>(bytes->bytes()), static_cast<uint32_t>(bytes->size()),
                          &root);
        benchmark::DoNotOptimize(plist_array_get_size(root));
        plist_free(root);
    }
}

void BM_LibplistParseOfPackList(benchmark::State& state) {
    parseWithLibplist(state, fixture().root + "/bundle/表情包/info.plist");
}
BENCHMARK(BM_LibplistParseOfPackList)->Unit(benchmark::kMillisecond);

void BM_PropertyListReadArrayOfPackList(benchmark::State& state) {
    std::string path = fixture().root + "/bundle/表情包/info.plist";
    for (auto _ : state)
        benchmark::DoNotOptimize(core::PropertyList::readArray(path)->size());
}
BENCHMARK(BM_PropertyListReadArrayOfPackList)->Unit(benchmark::kMillisecond);

std::string stickerPath(int i) {
    return "/bundle/表情包/包" + std::to_string(i % 100) + "/" + std::to_string(i) + ".gif";
}

void BM_SubmitRecentOnFullList(benchmark::State& state) {
    fixture();
    ExpressionDataManager catalogue;
    for (int i = 0; i < 50; ++i)
        catalogue.submitRecentExpression(stickerPath(i));
    int next = 50;
    for (auto _ : state)
        catalogue.submitRecentExpression(stickerPath(next++));
}
BENCHMARK(BM_SubmitRecentOnFullList)->Unit(benchmark::kMicrosecond);

void BM_LibplistAtomicWriteOf50(benchmark::State& state) {
    std::string folder = core::Home::documentsDirectory();
    std::string path = folder + "/baseline.plist";
    std::vector<std::string> entries;
    for (int i = 0; i < 50; ++i)
        entries.push_back(stickerPath(i).substr(std::string("/bundle/表情包/").size()));
    for (auto _ : state) {
        plist_t array = plist_new_array();
        for (auto& e : entries)
            plist_array_append_item(array, plist_new_string(e.c_str()));
        char* xml = nullptr;
        uint32_t length = 0;
        plist_to_xml(array, &xml, &length);
        std::string temp = folder + "/.baseline.plist.XXXXXX";
        int fd = mkstemp(temp.data());
        benchmark::DoNotOptimize(write(fd, xml, length));
        fsync(fd);
        close(fd);
        std::rename(temp.c_str(), path.c_str());
        int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        fsync(dir);
        close(dir);
        plist_to_xml_free(xml);
        plist_free(array);
    }
}
BENCHMARK(BM_LibplistAtomicWriteOf50)->Unit(benchmark::kMicrosecond);

struct LargeFixture {
    std::string root;
    LargeFixture() {
        char pattern[] = "/tmp/catalogue-bench-XXXXXX";
        root = mkdtemp(pattern);
        tools::writeLargeCatalogue(root + "/bundle", 100000);
    }
    ~LargeFixture() { std::filesystem::remove_all(root); }
};

LargeFixture& largeFixture() {
    static LargeFixture f;
    return f;
}

void BM_CatalogueLoad100k(benchmark::State& state) {
    std::string bundle = largeFixture().root + "/bundle";
    std::string previous = core::Bundle::main().resourcePath();
    core::Bundle::main().setResourcePath(bundle);
    for (auto _ : state) {
        ExpressionDataManager catalogue;
        auto packs = catalogue.installedExps();
        core::RunLoop::main().runUntil([&] { return !packs->empty(); }, 60);
        benchmark::DoNotOptimize(packs->size());
    }
    core::Bundle::main().setResourcePath(previous);
    state.counters["packs"] = 100000;
}
BENCHMARK(BM_CatalogueLoad100k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

void BM_LibplistParseOf100kPackList(benchmark::State& state) {
    parseWithLibplist(state, largeFixture().root + "/bundle/表情包/info.plist");
}
BENCHMARK(BM_LibplistParseOf100kPackList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

} // namespace

BENCHMARK_MAIN();
