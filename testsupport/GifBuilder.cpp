/*
 * Encodes test GIFs in memory with giflib: the builder collects canvas size, global palette, loop
 * count and frames, and build streams them through a write callback into a byte vector while
 * recording where each frame's image data begins. The web palette helpers map RGBA pixels onto a 6
 * by 6 by 6 colour cube plus a transparent index.
 */
#include "testsupport/GifBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <gif_lib.h>

namespace gfx_testing {

namespace {

// Fixtures are always well formed: a library error here is a broken test.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "test GIF: %s\n", what);
    std::abort();
}

int gifWrite(GifFileType* gif, const GifByteType* data, int length) {
    // UserData is the output vector handed to EGifOpen; reporting every byte as written keeps the
    // encoder going.
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

ColorMapObject* makeMap(const std::vector<Rgb>& palette) {
    // GIF colour tables come in powers of two from 2 up; a 5-colour palette becomes 8 entries, the
    // last 3 black.
    int size = 2;
    while (size < int(palette.size()))
        size *= 2;
    std::vector<GifColorType> colours(std::size_t(size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i)
        colours[i] = GifColorType{palette[i].r, palette[i].g, palette[i].b};
    ColorMapObject* map = GifMakeMapObject(size, colours.data());
    if (!map)
        fail("colour map");
    return map;
}

} // namespace

GifBuilder::GifBuilder(int width, int height, std::vector<Rgb> globalPalette)
    : m_width(width), m_height(height), m_palette(std::move(globalPalette)) {}

GifBuilder& GifBuilder::loopCount(int count) {
    m_loopCount = count;
    return *this;
}

GifBuilder& GifBuilder::backgroundIndex(int index) {
    m_backgroundIndex = index;
    return *this;
}

GifBuilder& GifBuilder::frame(GifFrame frame) {
    m_frames.push_back(std::move(frame));
    return *this;
}

GifBuilder& GifBuilder::solidFrame(std::uint8_t index, int delayCentiseconds) {
    GifFrame f;
    f.width = m_width;
    f.height = m_height;
    f.indices.assign(std::size_t(m_width) * m_height, index);
    f.delayCentiseconds = delayCentiseconds;
    return frame(std::move(f));
}

core::Data GifBuilder::build() {
    std::vector<std::uint8_t> out;
    // Offsets describe only the latest output.
    m_dataOffsets.clear();
    int error = 0;
    GifFileType* gif = EGifOpen(&out, gifWrite, &error);
    if (!gif)
        fail("EGifOpen");
    // Asks for the 89a header, which the extensions below need.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = m_palette.empty() ? nullptr : makeMap(m_palette);
    if (EGifPutScreenDesc(gif, m_width, m_height, 8, m_backgroundIndex, global) == GIF_ERROR)
        fail("screen");
    GifFreeMapObject(global);
    // A negative count writes no looping extension; otherwise the Netscape block holds sub-block 1
    // and the count low byte first, so 300 gives 44 and 1.
    if (m_loopCount >= 0) {
        const GifByteType loop[] = {1, GifByteType(m_loopCount & 0xff), GifByteType(m_loopCount >> 8)};
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
        EGifPutExtensionBlock(gif, 3, loop);
        EGifPutExtensionTrailer(gif);
    }
    for (const GifFrame& f : m_frames) {
        if (f.control) {
            // A graphics control extension is written only when the frame asks for one, and its
            // user-input flag is off.
            GraphicsControlBlock control{int(f.disposal), false, f.delayCentiseconds, f.transparentIndex};
            GifByteType extension[4];
            std::size_t length = EGifGCBToExtension(&control, extension);
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension);
        }
        ColorMapObject* local = f.localPalette.empty() ? nullptr : makeMap(f.localPalette);
        // The descriptor is 10 bytes, then the local colour table; the encoder writes the code
        // size byte itself before any pixel.
        m_dataOffsets.push_back(out.size() + 10 + (local ? std::size_t(local->ColorCount) * 3 : 0));
        if (EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, local) == GIF_ERROR)
            fail("image descriptor");
        GifFreeMapObject(local);
        std::vector<int> order;
        if (f.interlaced) {
            // The four interlace passes take every 8th row from 0, every 8th from 4, every 4th
            // from 2 and every 2nd from 1, so a 5-row frame goes out as rows 0, 4, 2, 1, 3.
            const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < f.height; y += step[pass])
                    order.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y)
                order.push_back(y);
        }
        for (int y : order) {
            // Rows are read from the frame's row-major indices, which must hold width times height
            // entries.
            auto* row = const_cast<GifPixelType*>(f.indices.data() + std::size_t(y) * f.width);
            if (EGifPutLine(gif, row, f.width) == GIF_ERROR)
                fail("line");
        }
    }
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        fail("close");
    return core::Data(std::move(out));
}

std::vector<Rgb> GifBuilder::webPalette() {
    std::vector<Rgb> palette;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette.push_back({std::uint8_t(r * 51), std::uint8_t(g * 51), std::uint8_t(b * 51)});
    // 6 by 6 by 6 gives 216 colours at levels 0, 51 and so on up to 255; the other entries up to
    // 256 are black.
    palette.resize(256, Rgb{0, 0, 0});
    return palette;
}

std::vector<std::uint8_t> GifBuilder::webIndices(const Picture& picture) {
    std::vector<std::uint8_t> indices(picture.pixels.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        Rgba c = picture.pixels[i];
        // Pixels under half opacity take the transparent index.
        if (c.a < 128) {
            indices[i] = kWebTransparent;
            continue;
        }
        // Rounds each channel to the nearest of the six levels: 200 gives (200 + 25) / 51 = 4,
        // which is level 204, and pure red (255, 0, 0) becomes index 5 * 36 = 180.
        auto level = [](int v) { return (v + 25) / 51; };
        indices[i] = std::uint8_t(level(c.r) * 36 + level(c.g) * 6 + level(c.b));
    }
    return indices;
}

} // namespace gfx_testing
