#pragma once

#include "platform/core/Data.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Images made on the spot with the libraries' own encoders (libpng, libjpeg; GIFs come from
// GifBuilder), so no binary fixture is committed and each test shows what its file holds. Used by
// the tests, the benchmarks and the generators of tools/; nothing here depends on GoogleTest.
namespace gfx_testing {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

// The word our images hold for a straight colour (premultiplied ARGB).
std::uint32_t word(Rgba c);

// Straight RGBA pixels, row-major.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    Rgba& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    const Rgba& at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }

    static Picture filled(int width, int height, Rgba colour);
    // Four flat quarters, for checks that must not depend on a lossy codec's edges.
    static Picture quadrants(int width, int height, Rgba topLeft, Rgba topRight, Rgba bottomLeft,
                             Rgba bottomRight);
    // What a sticker looks like: a shaded round face with soft edges on a transparent ground,
    // a little grain, and a variant number that moves it about (for animation frames).
    static Picture sticker(int width, int height, int variant = 0);
    // Deterministic noise: hard to compress, so encoder quality shows in the size.
    static Picture noise(int width, int height, std::uint32_t seed);
};

enum class PngKind { Rgba8, Rgb8, Rgba16, Grey8, GreyAlpha8, Grey1, Palette, PaletteWithAlpha };
enum class Interlace { None, Adam7 };
// Grey kinds take the red channel as the level (1-bit: red >= 128 is white); palette kinds list
// the picture's distinct colours (at most 256).
core::Data encodePng(const Picture& picture, PngKind kind, Interlace interlace = Interlace::None);

enum class JpegKind { Rgb, ProgressiveRgb, Grey, AdobeCmyk };
// Grey takes the red channel; AdobeCmyk writes inverted CMYK with an Adobe segment, as Photoshop
// does; ProgressiveRgb writes libjpeg's standard progression of scans.
core::Data encodeJpeg(const Picture& picture, JpegKind kind, int quality = 95);

// Rewrites the dimensions a file claims, keeping it well formed otherwise (the PNG's IHDR CRC is
// fixed up), to make files that lie about their size.
void setPngDimensions(std::vector<std::uint8_t>& png, std::uint32_t width, std::uint32_t height);
void setJpegDimensions(std::vector<std::uint8_t>& jpeg, std::uint16_t width, std::uint16_t height);

} // namespace gfx_testing
