// Animated GIFs: making an animated image must cost about one frame, not all of them, playing one
// through its loops (shown, as a view shows it) must keep its decoded frames within its plan from
// the frame budget, and a step to the next frame must not grow with the number of frames.

#include "bench/gfx/BareDecoders.h"
#include "bench/gfx/BenchInputs.h"
#include "platform/gfx/AnimatedImage.h"
#include "platform/gfx/FrameBudget.h"
#include "platform/gfx/Image.h"

#include <benchmark/benchmark.h>
#include <map>

namespace gfx_bench {

namespace {

const core::Data& gif(int side, int frames) {
    static std::map<std::pair<int, int>, core::Data> made;
    auto key = std::make_pair(side, frames);
    auto it = made.find(key);
    if (it == made.end())
        it = made.emplace(key, animatedGif(side, frames)).first;
    return it->second;
}

template <int Side, int Frames> void BM_Create(benchmark::State& state) {
    const core::Data& bytes = gif(Side, Frames);
    for (auto _ : state) {
        auto image = gfx::AnimatedImage::withGifData(bytes);
        if (!image) {
            state.SkipWithError("refused");
            return;
        }
        benchmark::DoNotOptimize(image->posterImage());
        state.counters["decoded_frames"] = double(image->decodedFrameCount());
    }
}

// One frame's worth: the first frame decoded as a still image.
template <int Side, int Frames> void BM_OneFrame(benchmark::State& state) {
    const core::Data& bytes = gif(Side, Frames);
    for (auto _ : state)
        benchmark::DoNotOptimize(gfx::Image::withData(bytes));
}

// Creation, then every frame once: what creating would cost if it decoded everything.
template <int Side, int Frames> void BM_AllFrames(benchmark::State& state) {
    const core::Data& bytes = gif(Side, Frames);
    for (auto _ : state) {
        auto image = gfx::AnimatedImage::withGifData(bytes);
        if (!image) {
            state.SkipWithError("refused");
            return;
        }
        for (std::size_t i = 0; i < image->frameCount(); ++i)
            benchmark::DoNotOptimize(image->imageAtIndex(i));
        state.counters["decoded_frames"] = double(image->decodedFrameCount());
    }
}

template <int Side, int Frames> void BM_GiflibSlurp(benchmark::State& state) {
    const core::Data& bytes = gif(Side, Frames);
    for (auto _ : state)
        benchmark::DoNotOptimize(giflibAllFrames(bytes));
}

// Plays the GIF through two loops, as a view would, and reports the frame cache's peak against
// its bound (the cache's frame limit times the bytes of one frame). The poster (one frame) and
// the composer's working canvas (one frame, plus the area under a frame that disposes to
// previous) are held besides, for the life of the image.
template <int Side, int Frames> void BM_Playback(benchmark::State& state) {
    const core::Data& bytes = gif(Side, Frames);
    double frameBytes = double(Side) * Side * 4 + double(gfx::AnimatedImage::kFrameOverheadBytes);
    for (auto _ : state) {
        auto image = gfx::AnimatedImage::withGifData(bytes);
        if (!image) {
            state.SkipWithError("refused");
            return;
        }
        image->beginShowing();
        for (int loop = 0; loop < 2; ++loop)
            for (std::size_t i = 0; i < image->frameCount(); ++i)
                benchmark::DoNotOptimize(image->imageAtIndex(i));
        state.counters["decoded_MB"] = frameBytes * double(image->frameCount()) / 1e6;
        state.counters["cache_limit_frames"] = double(image->frameCacheLimit());
        state.counters["peak_cache_MB"] = double(image->peakCachedFrameBytes()) / 1e6;
        state.counters["bound_MB"] = double(image->frameCacheLimit()) * frameBytes / 1e6;
        state.counters["within_bound"] =
            double(image->peakCachedFrameBytes()) <= double(image->frameCacheLimit()) * frameBytes ? 1 : 0;
        image->endShowing();
    }
}

// One step of playback (the next frame asked for) on a GIF of 1 x 1 frames that a budget large
// enough keeps whole: a step must cost the same for 40 frames as for 40,000.
template <int Frames> void BM_FrameStep(benchmark::State& state) {
    auto budget = std::make_shared<gfx::FrameBudget>(std::size_t{128} << 20);
    auto image =
        gfx::AnimatedImage::withGifData(gif(1, Frames), 0, gfx::AnimatedImage::Predrawing::On, budget);
    if (!image) {
        state.SkipWithError("refused");
        return;
    }
    image->beginShowing();
    std::size_t n = image->frameCount(), i = 0;
    for (auto _ : state) {
        i = i + 1 == n ? 0 : i + 1;
        benchmark::DoNotOptimize(image->imageAtIndex(i));
    }
    state.counters["cache_limit_frames"] = double(image->frameCacheLimit());
}

} // namespace

BENCHMARK_TEMPLATE(BM_FrameStep, 40)->Name("Step/gif_1x1/frames_40")->Unit(benchmark::kNanosecond);
BENCHMARK_TEMPLATE(BM_FrameStep, 40000)->Name("Step/gif_1x1/frames_40000")->Unit(benchmark::kNanosecond);

BENCHMARK_TEMPLATE(BM_Create, 240, 60)->Name("Animated/gif_240x60/create")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_OneFrame, 240, 60)
    ->Name("Animated/gif_240x60/one_frame")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_AllFrames, 240, 60)
    ->Name("Animated/gif_240x60/all_frames")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_GiflibSlurp, 240, 60)
    ->Name("Animated/gif_240x60/giflib_slurp")
    ->Unit(benchmark::kMicrosecond);

// 6.9, 55 and 120 MB decoded: each more than a small share of the default budget, so a window.
BENCHMARK_TEMPLATE(BM_Playback, 240, 30)
    ->Name("Playback/gif_240x30")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_TEMPLATE(BM_Playback, 480, 60)
    ->Name("Playback/gif_480x60")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_TEMPLATE(BM_Playback, 1000, 30)
    ->Name("Playback/gif_1000x30")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace gfx_bench
