// The pack screen playing a pack of 24 animated stickers (240 x 240, 30 frames, 0.08 s a frame),
// all in view on a 375 x 667 screen. One second of playback, from the push on (the cells' set-up
// reads and opens each file): the decoding work against bare giflib decoding the frames shown
// into pixels (goal: below 1.3). Then three loops: each sticker's 30 frames fit the frame
// cache's first tier (every frame kept), so after the first loop no frame is decoded again.

#include "app/ExpressionDataManager.h"
#include "app/ExpressionPreviewCell.h"
#include "app/ExpressionPreviewController.h"
#include "bench/app/BareStickerWork.h"
#include "bench/app/GridBenchSession.h"
#include "bench/gfx/BenchInputs.h"
#include "platform/core/FileManager.h"
#include "platform/core/PropertyList.h"
#include "platform/gfx/AnimatedImage.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace {

constexpr int stickers = 24;
constexpr int frames = 30;
constexpr double frameDelay = 0.08;
// In one second: the first frame, then one every 0.08 s (at 0.08, ..., 0.96).
constexpr std::size_t framesShownInASecond = 13;

void writePack(const std::string& bundle) {
    std::string folder = bundle + "/表情包/动图";
    std::filesystem::create_directories(folder);
    core::Data gif = gfx_bench::animatedGif(240, frames);
    for (int i = 1; i <= stickers; ++i)
        core::FileManager::writeAtomically(folder + "/" + std::to_string(i) + ".gif", gif);
    core::PropertyList::writeFile(bundle + "/表情包/info.plist",
                                  core::Value(core::Value::Array{core::Value::Dictionary{{"name", "动图"}}}));
}

app_bench::GridBenchSession& pack() {
    return app_bench::session("pack", writePack);
}

// The pack screen as the library pushes it.
std::shared_ptr<ExpressionPreviewController> openPack(app_bench::GridBenchSession& session) {
    auto board = session.shell()->storyboard();
    auto screen = std::dynamic_pointer_cast<ExpressionPreviewController>(
        board->instantiateViewControllerWithIdentifier("ExpressionPreviewController"));
    screen->setExpInfo(ExpressionDataManager::sharedInstance()->installedExps()->front());
    session.shell()->pushViewController_animated(screen, false);
    return screen;
}

struct Playback {
    std::size_t shown = 0;   // frames shown, the first included
    std::size_t decoded = 0; // frames decoded, the posters included
    std::size_t cells = 0;
    std::size_t cacheLimit = 0;
};

Playback playbackOf(ExpressionPreviewController& screen) {
    Playback seen;
    for (auto& view : screen.view()->subviews()) {
        auto collection = std::dynamic_pointer_cast<ui::CollectionView>(view);
        if (!collection)
            continue;
        for (auto& cell : collection->visibleCells()) {
            auto sticker = std::dynamic_pointer_cast<ExpressionPreviewCell>(cell);
            auto player = sticker ? sticker->animateImageView() : nullptr;
            auto image = player ? player->animatedImage() : nullptr;
            if (!image)
                continue;
            ++seen.cells;
            seen.shown += player->currentFrameIndex() + 1;
            seen.decoded += image->decodedFrameCount();
            seen.cacheLimit = image->frameCacheLimit();
        }
    }
    return seen;
}

void BM_PackOurs(benchmark::State& state) {
    auto& session = pack();
    Playback seen;
    for (auto _ : state) {
        state.PauseTiming();
        session.restart();
        state.ResumeTiming();
        auto screen = openPack(session);
        session.play(1.0);
        state.PauseTiming();
        seen = playbackOf(*screen);
        state.ResumeTiming();
    }
    state.counters["stickers"] = double(seen.cells);
    state.counters["frames_shown"] = double(seen.shown);
    state.counters["frames_decoded"] = double(seen.decoded);
}

void BM_PackBare(benchmark::State& state) {
    auto& session = pack();
    std::size_t decoded = 0;
    for (auto _ : state) {
        decoded = 0;
        for (int i = 1; i <= stickers; ++i) {
            std::vector<std::uint32_t> canvas; // each sticker plays on a canvas of its own
            auto bytes = app_bench::readFile(session.packsFolder() + "/动图/" + std::to_string(i) + ".gif");
            decoded += app_bench::decodeGifFrames(bytes, framesShownInASecond, canvas);
            benchmark::DoNotOptimize(canvas.data());
        }
    }
    state.counters["frames_decoded"] = double(decoded);
}

void BM_PackLaterLoops(benchmark::State& state) {
    auto& session = pack();
    Playback first, third;
    for (auto _ : state) {
        session.restart();
        auto screen = openPack(session);
        session.play(frames * frameDelay + 0.05);
        first = playbackOf(*screen);
        session.play(2 * frames * frameDelay);
        third = playbackOf(*screen);
    }
    state.counters["frame_cache_limit"] = double(first.cacheLimit);
    state.counters["decoded_in_first_loop"] = double(first.decoded);
    state.counters["decoded_in_later_loops"] = double(third.decoded - first.decoded);
}

} // namespace

BENCHMARK(BM_PackOurs)->Name("Pack/24_gifs_1s/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackBare)->Name("Pack/24_gifs_1s/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackLaterLoops)->Name("Pack/24_gifs_3_loops")->Unit(benchmark::kMillisecond)->Iterations(1);
