#pragma once

#include "platform/core/Data.h"
#include "testsupport/TestImages.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace gfx_testing {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

enum class Disposal { Unspecified = 0, None = 1, Background = 2, Previous = 3 };

struct GifFrame {
    GifFrame() = default;
    GifFrame(int left, int top, int width, int height, std::vector<std::uint8_t> indices)
        : left(left), top(top), width(width), height(height), indices(std::move(indices)) {}

    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> indices; // width x height, row-major
    bool control = true;               // write a graphic control extension
    int delayCentiseconds = 10;
    Disposal disposal = Disposal::Unspecified;
    int transparentIndex = -1;
    bool interlaced = false;
    std::vector<Rgb> localPalette; // empty: the global one
};

// Builds a GIF89a in memory with giflib's encoder.
class GifBuilder {
public:
    GifBuilder(int width, int height, std::vector<Rgb> globalPalette);
    GifBuilder& loopCount(int count);
    // The screen's background colour index (0 unless set).
    GifBuilder& backgroundIndex(int index);
    GifBuilder& frame(GifFrame frame);
    // A whole-screen frame of one index.
    GifBuilder& solidFrame(std::uint8_t index, int delayCentiseconds = 10);
    core::Data build();
    // Where each frame's compressed data (its code-size byte) starts in the last build.
    const std::vector<std::size_t>& frameDataOffsets() const { return m_dataOffsets; }

    // 216 web-safe colours, padded to 256; index 255 is left for transparency.
    static std::vector<Rgb> webPalette();
    static constexpr std::uint8_t kWebTransparent = 255;
    // The picture in webPalette() indices; pixels under half alpha become kWebTransparent.
    static std::vector<std::uint8_t> webIndices(const Picture& picture);

private:
    int m_width, m_height;
    std::vector<Rgb> m_palette;
    int m_loopCount = -1;
    int m_backgroundIndex = 0;
    std::vector<GifFrame> m_frames;
    std::vector<std::size_t> m_dataOffsets;
};

} // namespace gfx_testing
