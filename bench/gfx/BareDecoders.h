#pragma once

#include "platform/core/Data.h"

#include <cstdint>
#include <vector>

// The libraries called directly, the way a program without our image layer would: the yardstick
// for what the layer costs on top. Each answers the pixel count it produced (0 on failure).
namespace gfx_bench {

// libpng into 8-bit BGRA (palette, grey, 16-bit and tRNS expanded), no premultiplication.
std::size_t libpngDecode(const core::Data& bytes, std::vector<std::uint32_t>& pixels);
// libjpeg-turbo into BGRA.
std::size_t libjpegDecode(const core::Data& bytes, std::vector<std::uint32_t>& pixels);
// giflib: the first image's colour indices, rows read with DGifGetLine.
std::size_t giflibFirstFrame(const core::Data& bytes, std::vector<std::uint8_t>& indices);
// giflib: every image's indices (DGifSlurp).
std::size_t giflibAllFrames(const core::Data& bytes);

} // namespace gfx_bench
