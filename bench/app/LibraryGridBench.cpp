// The library grid of a 10,000-pack catalogue, scrolled from top to bottom a row at a time so that
// every cell is set up once: the time per set-up against the bare work it stands on, reading the
// preview file and decoding it with the codec library (goal: below 1.2). Every set-up misses the
// preview cache (it holds 50), so each decodes. The set-ups also list each pack's folder the first
// time, as the app does. Half the packs preview with an animated GIF (240 x 240, 12 frames), half
// with a PNG (240 x 240).
//
// And the memory: resident memory while scrolling through all 10,000 packs and back at a brisk
// finger's pace (60 points a frame) with the GIFs in view playing, its peak above where it
// started (goal: below 64 MB).

#include "app/ExpressionDataManager.h"
#include "app/ExpressionLibraryViewController.h"
#include "bench/app/BareStickerWork.h"
#include "bench/app/GridBenchSession.h"
#include "bench/gfx/BenchInputs.h"
#include "platform/core/FileManager.h"
#include "testsupport/TestImages.h"
#include "tools/LargeCatalogue.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int packs = 10000;
constexpr int variants = 4;

std::string packName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "包%05d", i);
    return name;
}

std::string previewFile(int i) {
    return i % 2 == 0 ? "1.gif" : "1.png";
}

// The catalogue's list, and in each pack's folder one preview: a link to one of a few stickers.
void writeCatalogue(const std::string& bundle) {
    tools::writeLargeCatalogue(bundle, packs);
    std::string stickers = bundle + "/stickers";
    std::filesystem::create_directories(stickers);
    for (int v = 0; v < variants; ++v) {
        core::FileManager::writeAtomically(stickers + "/" + std::to_string(v) + ".gif",
                                           gfx_bench::animatedGif(240, 12 + v));
        core::FileManager::writeAtomically(
            stickers + "/" + std::to_string(v) + ".png",
            gfx_testing::encodePng(gfx_testing::Picture::sticker(240, 240, v), gfx_testing::PngKind::Rgba8));
    }
    for (int i = 0; i < packs; ++i) {
        std::string folder = bundle + "/表情包/" + packName(i);
        std::filesystem::create_directories(folder);
        std::string file = previewFile(i);
        std::filesystem::create_hard_link(stickers + "/" + std::to_string(i % variants) + file.substr(1),
                                          folder + "/" + file);
    }
}

app_bench::GridBenchSession& library() {
    return app_bench::session("library", writeCatalogue);
}

std::shared_ptr<ExpressionLibraryViewController> showLibrary(app_bench::GridBenchSession& session) {
    return std::dynamic_pointer_cast<ExpressionLibraryViewController>(
        session.push("ExpressionLibraryViewController"));
}

void BM_LibraryOurs(benchmark::State& state) {
    auto& session = library();
    for (auto _ : state) {
        state.PauseTiming();
        session.restart();
        state.ResumeTiming();
        auto screen = showLibrary(session);
        auto grid = screen->collectionView();
        double bottom = grid->contentSize().height - grid->bounds().height();
        for (double y = 0; y < bottom;) {
            y = std::min(y + 105, bottom); // a row
            grid->setContentOffset({0, y});
        }
        benchmark::DoNotOptimize(grid->visibleCells().size());
    }
    state.counters["setups"] = packs;
    state.counters["per_setup_us"] =
        benchmark::Counter(double(packs) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LibraryBare(benchmark::State& state) {
    auto& session = library();
    for (auto _ : state) {
        for (int i = 0; i < packs; ++i) {
            auto bytes =
                app_bench::readFile(session.packsFolder() + "/" + packName(i) + "/" + previewFile(i));
            // Each preview decoded into a buffer of its own, as it must be to be kept.
            std::vector<std::uint32_t> pixels;
            benchmark::DoNotOptimize(app_bench::decodeFirstImage(bytes, pixels));
        }
    }
}

void BM_LibraryScrollMemory(benchmark::State& state) {
    auto& session = library();
    double peak = 0;
    for (auto _ : state) {
        session.restart();
        app_bench::returnFreedMemory();
        double start = double(app_bench::residentBytes());
        auto screen = showLibrary(session);
        auto grid = screen->collectionView();
        double bottom = grid->contentSize().height - grid->bounds().height();
        auto step = [&](double y) {
            grid->setContentOffset({0, y});
            session.play(1.0 / 60);
            peak = std::max(peak, double(app_bench::residentBytes()) - start);
        };
        for (double y = 0; y < bottom; y += 60)
            step(y);
        for (double y = bottom; y > 0; y -= 60)
            step(y);
        step(0);
    }
    state.counters["peak_above_start_MB"] = peak / 1e6;
    state.counters["within_64MB"] = peak < 64e6 ? 1 : 0;
}

} // namespace

BENCHMARK(BM_LibraryOurs)->Name("Library/10000_packs/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryBare)->Name("Library/10000_packs/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryScrollMemory)
    ->Name("Library/scroll_memory")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
