#include "tests/platform/ui/SolidFramesGif.h"

#include <cstdint>
#include <gif_lib.h>

namespace testing_support {

core::Data solidFramesGif(const std::vector<int>& delaysCentiseconds, int loops) {
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(
        &out,
        [](GifFileType* file, const GifByteType* bytes, int length) {
            auto* sink = static_cast<std::vector<std::uint8_t>*>(file->UserData);
            sink->insert(sink->end(), bytes, bytes + length);
            return length;
        },
        &error);
    GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, 4, 4, 2, 0, map);
    if (loops >= 0) {
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
        unsigned char loop[3] = {1, static_cast<unsigned char>(loops & 0xff),
                                 static_cast<unsigned char>(loops >> 8)};
        EGifPutExtensionBlock(gif, 3, loop);
        EGifPutExtensionTrailer(gif);
    }
    for (std::size_t i = 0; i < delaysCentiseconds.size(); ++i) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.DelayTime = delaysCentiseconds[i];
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        std::size_t length = EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension);
        EGifPutImageDesc(gif, 0, 0, 4, 4, false, nullptr);
        std::vector<GifPixelType> line(4, static_cast<GifPixelType>(i % 3));
        for (int y = 0; y < 4; ++y)
            EGifPutLine(gif, line.data(), 4);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return core::Data(std::move(out));
}

} // namespace testing_support
