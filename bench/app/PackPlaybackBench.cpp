// The pack screen playing a pack of 24 animated stickers (240 x 240, 30 frames, 0.08 s a frame),
// all in view on a 375 x 667 screen, against bare giflib decoding the frames shown.
//
// First visit: a process of its own (fresh memory, as the app's first visit of a pack) pushes the
// pack screen and plays one second; its CPU time against a process of its own decoding with giflib
// the 13 frames each sticker shows in that second (goal: below 1.3), run in pairs (the median of
// the pairs' ratios is ours_over_bare). The same process plays on to three seconds, past the first
// loop, and reports how far its resident memory rose at the peak (goal: at most 48 MB; every
// decoded frame kept would be 166 MB). Both report their page faults: on a virtual machine a fresh
// page can cost as much as decoding a few thousand pixels.
//
// Steady state: after two loops, one more loop (2.4 s) against giflib decoding the 30 frames of
// each sticker (goal: below 1.1).

#include "app/ExpressionDataManager.h"
#include "app/ExpressionPreviewCell.h"
#include "app/ExpressionPreviewController.h"
#include "bench/app/BareStickerWork.h"
#include "bench/app/ChildTask.h"
#include "bench/app/GridBenchSession.h"
#include "bench/gfx/BenchInputs.h"
#include "platform/core/FileManager.h"
#include "platform/core/PropertyList.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/AnimatedImage.h"
#include "testsupport/ResidentPeak.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>

namespace {

constexpr int stickers = 24;
constexpr int frames = 30;
constexpr double frameDelay = 0.08;
constexpr double loop = frames * frameDelay;
// In one second: the first frame, then one every 0.08 s (at 0.08, ..., 0.96).
constexpr std::size_t framesShownInASecond = 13;
constexpr double megabyte = 1e6;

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

std::string stickerFile(const std::string& bundle, int i) {
    return bundle + "/表情包/动图/" + std::to_string(i) + ".gif";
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

// The measured work of each side on its own (callgrind can count just it: --toggle-collect).
[[gnu::noinline]] std::shared_ptr<ExpressionPreviewController>
playFirstSecond(app_bench::GridBenchSession& session) {
    auto screen = openPack(session);
    session.play(1.0);
    return screen;
}

[[gnu::noinline]] std::size_t decodeFirstSecond(const std::string& bundle) {
    std::size_t decoded = 0;
    for (int i = 1; i <= stickers; ++i) {
        std::vector<std::uint32_t> canvas; // each sticker plays on a canvas of its own
        auto bytes = app_bench::readFile(stickerFile(bundle, i));
        decoded += app_bench::decodeGifFrames(bytes, framesShownInASecond, canvas);
        benchmark::DoNotOptimize(canvas.data());
    }
    return decoded;
}

// First visit, in a child process over the parent's pack: the first second's CPU, then the peak.
app_bench::Figures firstVisitOurs(const std::vector<std::string>& args) {
    app_bench::GridBenchSession session(args.at(0), app_bench::FirstRun::GuideDismissed);
    app_bench::returnFreedMemory();
    testing_support::ResidentPeak peak;
    double faults = app_bench::minorPageFaults();
    double start = app_bench::processCpuSeconds();
    auto screen = playFirstSecond(session);
    double cpu = app_bench::processCpuSeconds() - start;
    faults = app_bench::minorPageFaults() - faults;
    Playback seen = playbackOf(*screen);
    session.play(3.0 - 1.0);
    return {{"cpu", cpu},
            {"page_faults", faults},
            {"added_peak", double(peak.growthBytes().value_or(0))},
            {"stickers", double(seen.cells)},
            {"frames_shown", double(seen.shown)},
            {"frames_decoded", double(seen.decoded)}};
}

app_bench::Figures firstVisitBare(const std::vector<std::string>& args) {
    app_bench::returnFreedMemory();
    double faults = app_bench::minorPageFaults();
    double start = app_bench::processCpuSeconds();
    std::size_t decoded = decodeFirstSecond(args.at(0));
    double cpu = app_bench::processCpuSeconds() - start;
    return {{"cpu", cpu},
            {"page_faults", app_bench::minorPageFaults() - faults},
            {"frames_decoded", double(decoded)}};
}

[[maybe_unused]] bool registered = app_bench::registerChildTask("pack-first-visit-ours", firstVisitOurs) &&
                                   app_bench::registerChildTask("pack-first-visit-bare", firstVisitBare);

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each iteration a pair of new processes, ours then bare, so that both meet the machine's load of
// the moment; the iteration's time is ours, and the ratio is the median of the pairs' ratios.
void BM_FirstVisit(benchmark::State& state) {
    const std::string bundle = pack().bundle();
    pack().park();
    app_bench::Figures ours;
    std::vector<double> ratios, bareTimes, oursFaults, bareFaults;
    for (auto _ : state) {
        auto mine = app_bench::runInChild("pack-first-visit-ours", {bundle});
        auto bare = app_bench::runInChild("pack-first-visit-bare", {bundle});
        if (!mine || !bare || (*bare)["cpu"] <= 0) {
            state.SkipWithError("a child process failed");
            return;
        }
        ours = *mine;
        state.SetIterationTime(ours["cpu"]);
        ratios.push_back(ours["cpu"] / (*bare)["cpu"]);
        bareTimes.push_back((*bare)["cpu"] * 1e3);
        oursFaults.push_back(ours["page_faults"]);
        bareFaults.push_back((*bare)["page_faults"]);
    }
    state.counters["ours_over_bare"] = median(ratios);
    state.counters["bare_ms"] = median(bareTimes);
    state.counters["faults_ours"] = median(oursFaults);
    state.counters["faults_bare"] = median(bareFaults);
    state.counters["added_peak_MB"] = ours["added_peak"] / megabyte;
    state.counters["peak_of_goal_48MB"] = ours["added_peak"] / megabyte / 48;
    state.counters["frames_shown"] = ours["frames_shown"];
    state.counters["frames_decoded"] = ours["frames_decoded"];
}

// Also the main loop's longest display frame (1/60 s of the virtual clock) and its mean: what
// decoding on the main thread costs a frame when every sticker steps in the same one.
void BM_SteadyOurs(benchmark::State& state) {
    auto& session = pack();
    session.restart();
    auto screen = openPack(session);
    session.play(2 * loop);
    Playback before = playbackOf(*screen);
    using Clock = std::chrono::steady_clock;
    double worst = 0, total = 0;
    std::size_t steps = 0;
    for (auto _ : state) {
        for (double played = 0; played + 1.0 / 120 < loop; played += 1.0 / 60) {
            auto start = Clock::now();
            core::RunLoop::main().advance(1.0 / 60);
            double took = std::chrono::duration<double>(Clock::now() - start).count();
            worst = std::max(worst, took);
            total += took;
            ++steps;
        }
    }
    Playback after = playbackOf(*screen);
    state.counters["stickers"] = double(after.cells);
    state.counters["frame_cache_limit"] = double(after.cacheLimit);
    state.counters["decoded_per_loop"] = double(after.decoded - before.decoded) / double(state.iterations());
    state.counters["worst_frame_ms"] = worst * 1e3;
    state.counters["mean_frame_ms"] = total / double(steps) * 1e3;
}

void BM_SteadyBare(benchmark::State& state) {
    auto& session = pack();
    std::vector<core::Data> files;
    for (int i = 1; i <= stickers; ++i)
        files.push_back(app_bench::readFile(stickerFile(session.bundle(), i)));
    std::vector<std::uint32_t> canvas;
    std::size_t decoded = 0;
    for (auto _ : state) {
        for (const auto& bytes : files)
            decoded += app_bench::decodeGifFrames(bytes, frames, canvas);
        benchmark::DoNotOptimize(canvas.data());
    }
    state.counters["decoded_per_loop"] = double(decoded) / double(state.iterations());
}

} // namespace

BENCHMARK(BM_FirstVisit)
    ->Name("Pack/24_gifs_first_second_fresh")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(11);
BENCHMARK(BM_SteadyOurs)->Name("Pack/24_gifs_steady_loop/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SteadyBare)->Name("Pack/24_gifs_steady_loop/bare")->Unit(benchmark::kMillisecond);
