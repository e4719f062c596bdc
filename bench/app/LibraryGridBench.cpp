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
#include "bench/app/LibraryCatalogue.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

constexpr int packs = app_bench::libraryPacks;

app_bench::GridBenchSession& library() {
    return app_bench::session("library", app_bench::writeLibraryCatalogue);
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
            auto bytes = app_bench::readFile(session.packsFolder() + "/" + app_bench::libraryPackName(i) +
                                             "/" + app_bench::libraryPreviewFile(i));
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
