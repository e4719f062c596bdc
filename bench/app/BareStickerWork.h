#pragma once

#include "platform/core/Data.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The work the grids stand on, done with the libraries alone: the yardsticks of the app
// benchmarks.
namespace app_bench {

// The whole file, with plain POSIX reads.
core::Data readFile(const std::string& path);

// The image as 32-bit pixels, straight from the codec: libpng into BGRA for a PNG; for a GIF,
// giflib's first image through its colour map (transparent pixels left clear). Answers the pixel
// count (0 when it does not decode).
std::size_t decodeFirstImage(const core::Data& bytes, std::vector<std::uint32_t>& pixels);

// giflib decoding the first `frames` images of a GIF, each through its colour map onto one
// canvas (transparent pixels left alone), as any player must; answers the frames decoded.
std::size_t decodeGifFrames(const core::Data& bytes, std::size_t frames, std::vector<std::uint32_t>& canvas);

} // namespace app_bench
