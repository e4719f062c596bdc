#pragma once

#include "platform/core/Data.h"

#include <string>
#include <vector>

// What the gfx benchmarks decode: a realistic 240 x 240 sticker in each format, made on the spot,
// animated GIFs of chosen sizes, and the sample packs of the main bundle when they are there.
namespace gfx_bench {

const core::Data& stickerPng();
const core::Data& stickerJpeg();
// A 12-frame animated sticker with a transparent ground, as chat stickers are.
const core::Data& stickerGif();
// An animated sticker of the given side and frame count (whole frames, background disposal).
core::Data animatedGif(int side, int frames);
// The sample packs' files with the extension ("png", "jpg", "gif"); empty when there are none.
const std::vector<core::Data>& sampleFiles(const std::string& extension);

} // namespace gfx_bench
