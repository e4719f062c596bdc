#pragma once

#include <cstdint>

namespace gfx {

// The pixel arithmetic of our image format: one 32-bit word per pixel, alpha in the top byte,
// colours premultiplied by alpha. Rounding is exact in both directions, so un-premultiplying and
// premultiplying again gives back the same word (the PNG round trip relies on it).
struct Argb {
    static constexpr std::uint32_t pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
        return (a << 24) | (r << 16) | (g << 8) | b;
    }
    static constexpr std::uint32_t alpha(std::uint32_t p) { return p >> 24; }
    static constexpr std::uint32_t red(std::uint32_t p) { return (p >> 16) & 0xff; }
    static constexpr std::uint32_t green(std::uint32_t p) { return (p >> 8) & 0xff; }
    static constexpr std::uint32_t blue(std::uint32_t p) { return p & 0xff; }

    // round(c * a / 255) without a division.
    static constexpr std::uint32_t multiply(std::uint32_t c, std::uint32_t a) {
        std::uint32_t t = c * a + 128;
        return (t + (t >> 8)) >> 8;
    }
    static constexpr std::uint32_t premultiplied(std::uint32_t r, std::uint32_t g, std::uint32_t b,
                                                 std::uint32_t a) {
        if (a == 255)
            return pack(255, r, g, b);
        return pack(a, multiply(r, a), multiply(g, a), multiply(b, a));
    }
    // Straight colour from a premultiplied component; 0 when the pixel is fully transparent.
    static constexpr std::uint32_t unpremultiply(std::uint32_t c, std::uint32_t a) {
        if (a == 0)
            return 0;
        std::uint32_t v = (c * 255 + a / 2) / a;
        return v > 255 ? 255 : v;
    }
};

} // namespace gfx
