// Decoding a still sticker through Image::withData against the bare library call on the same
// bytes (goal: ours / bare below 1.3). "ours" includes what the bare call leaves out: telling the
// format from the bytes, premultiplying alpha, turning GIF indices into colours on a transparent
// screen, and the Image itself.

#include "bench/gfx/BareDecoders.h"
#include "bench/gfx/BenchInputs.h"
#include "platform/gfx/Image.h"

#include <benchmark/benchmark.h>

namespace gfx_bench {

namespace {

// Decodes the whole input each iteration and fails the case when withData returns null. Bytes
// processed are iterations times input size, so 1,000 runs of a 20,000-byte file report 20 MB.
void decodeOurs(benchmark::State& state, const core::Data& bytes) {
    for (auto _ : state) {
        auto image = gfx::Image::withData(bytes, 2.0);
        if (!image) {
            state.SkipWithError("did not decode");
            return;
        }
        benchmark::DoNotOptimize(image->pixels());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

// stickerPng encodes on its first call and hands back the cached bytes after that.
void BM_Png240Ours(benchmark::State& state) {
    decodeOurs(state, stickerPng());
}
void BM_Png240Bare(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::uint32_t> fresh; // as ours, a new buffer per image
        benchmark::DoNotOptimize(libpngDecode(stickerPng(), fresh));
    }
}
void BM_Jpeg240Ours(benchmark::State& state) {
    decodeOurs(state, stickerJpeg());
}
void BM_Jpeg240Bare(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::uint32_t> fresh;
        benchmark::DoNotOptimize(libjpegDecode(stickerJpeg(), fresh));
    }
}
void BM_Gif240FirstFrameOurs(benchmark::State& state) {
    decodeOurs(state, stickerGif());
}
void BM_Gif240FirstFrameBare(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::uint8_t> fresh;
        benchmark::DoNotOptimize(giflibFirstFrame(stickerGif(), fresh));
    }
}

// Every sample sticker of one format per iteration, when the main bundle has them.
template <class Decode> void samples(benchmark::State& state, const std::string& extension, Decode decode) {
    // The bundle is scanned before the timed loop and comes from the cache on later calls, so no
    // file reading is timed.
    const auto& files = sampleFiles(extension);
    if (files.empty()) {
        state.SkipWithError("no sample packs in the main bundle");
        return;
    }
    // One iteration decodes every file of the format, so time per iteration covers the whole set;
    // the files counter gives the divisor for a per-file figure.
    for (auto _ : state)
        for (const core::Data& file : files)
            benchmark::DoNotOptimize(decode(file));
    state.counters["files"] = double(files.size());
}

// Answers whether withData produced an image. Unlike decodeOurs, a file that fails does not stop
// the case; it just counts as false.
auto ours = [](const core::Data& file) { return gfx::Image::withData(file, 2.0) != nullptr; };

void BM_SamplePngOurs(benchmark::State& state) {
    samples(state, "png", ours);
}
void BM_SamplePngBare(benchmark::State& state) {
    // Each bare lambda returns the pixel or index count, 0 on failure, and likewise carries on
    // past failures.
    samples(state, "png", [](const core::Data& f) {
        std::vector<std::uint32_t> p;
        return libpngDecode(f, p);
    });
}
void BM_SampleJpegOurs(benchmark::State& state) {
    samples(state, "jpg", ours);
}
void BM_SampleJpegBare(benchmark::State& state) {
    samples(state, "jpg", [](const core::Data& f) {
        std::vector<std::uint32_t> p;
        return libjpegDecode(f, p);
    });
}
void BM_SampleGifFirstFrameOurs(benchmark::State& state) {
    samples(state, "gif", ours);
}
void BM_SampleGifFirstFrameBare(benchmark::State& state) {
    samples(state, "gif", [](const core::Data& f) {
        std::vector<std::uint8_t> p;
        return giflibFirstFrame(f, p);
    });
}

} // namespace

// The last name component, ours or bare, is what RatioReporter pairs by, matching cases with the
// same leading name such as Decode/png_240.
BENCHMARK(BM_Png240Ours)->Name("Decode/png_240/ours");
BENCHMARK(BM_Png240Bare)->Name("Decode/png_240/bare");
BENCHMARK(BM_Jpeg240Ours)->Name("Decode/jpeg_240/ours");
BENCHMARK(BM_Jpeg240Bare)->Name("Decode/jpeg_240/bare");
BENCHMARK(BM_Gif240FirstFrameOurs)->Name("Decode/gif_240_first_frame/ours");
BENCHMARK(BM_Gif240FirstFrameBare)->Name("Decode/gif_240_first_frame/bare");
// A sample case skips with an error when the bundle has no packs, and errored runs drop out of the
// ratio table.
BENCHMARK(BM_SamplePngOurs)->Name("Decode/sample_packs_png/ours");
BENCHMARK(BM_SamplePngBare)->Name("Decode/sample_packs_png/bare");
BENCHMARK(BM_SampleJpegOurs)->Name("Decode/sample_packs_jpeg/ours");
BENCHMARK(BM_SampleJpegBare)->Name("Decode/sample_packs_jpeg/bare");
BENCHMARK(BM_SampleGifFirstFrameOurs)->Name("Decode/sample_packs_gif_first_frame/ours");
BENCHMARK(BM_SampleGifFirstFrameBare)->Name("Decode/sample_packs_gif_first_frame/bare");

} // namespace gfx_bench
