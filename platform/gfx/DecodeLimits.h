#pragma once

#include <cstdint>

namespace gfx {

// What a decoder accepts before it allocates anything: files from outside (a sticker pack, a
// pasted GIF, a picture from the feedback server) may claim any size, and a claim is checked
// before it is believed.
struct DecodeLimits {
    static constexpr std::uint64_t maxDimension = 16384;
    // 64 megapixels: 256 MiB of decoded pixels, far beyond any sticker.
    static constexpr std::uint64_t maxPixels = std::uint64_t{64} << 20;
    // What one decode may hold at once: the decoded pixels and the decoder's own working memory
    // (a progressive JPEG keeps every coefficient of the image until its last scan).
    static constexpr std::uint64_t maxBytes = maxPixels * 4;

    static constexpr bool allows(std::uint64_t width, std::uint64_t height) {
        return width > 0 && height > 0 && width <= maxDimension && height <= maxDimension &&
               width * height <= maxPixels;
    }
};

} // namespace gfx
