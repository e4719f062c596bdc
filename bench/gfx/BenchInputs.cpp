/*
 * Builds benchmark inputs with the test encoders and caches each in a function-local static, so
 * each encoding runs once per process. sampleFiles scans the bundle's pack folders once per
 * extension and keeps the result in a map.
 */
#include "bench/gfx/BenchInputs.h"

#include "platform/core/Bundle.h"
#include "platform/core/FileManager.h"
#include "platform/core/Path.h"
#include "platform/core/Strings.h"
#include "testsupport/GifBuilder.h"
#include "testsupport/TestImages.h"

#include <map>

namespace gfx_bench {

using namespace gfx_testing;

const core::Data& stickerPng() {
    static const core::Data bytes = encodePng(Picture::sticker(240, 240), PngKind::Rgba8);
    return bytes;
}

const core::Data& stickerJpeg() {
    static const core::Data bytes = [] {
        Picture p = Picture::sticker(240, 240);
        for (Rgba& c : p.pixels) { // JPEG has no alpha: the sticker on white
            // Source-over onto white, (v·a + 255·(255−a)) / 255: v = 0 at a = 128 gives 127, and a
            // fully transparent pixel becomes 255.
            auto over = [&](std::uint8_t v) { return std::uint8_t((v * c.a + 255 * (255 - c.a)) / 255); };
            c = {over(c.r), over(c.g), over(c.b), 255};
        }
        return encodeJpeg(p, JpegKind::Rgb, 90);
    }();
    return bytes;
}

core::Data animatedGif(int side, int frames) {
    GifBuilder builder(side, side, GifBuilder::webPalette());
    // Each frame covers the whole canvas with the sticker's frame i, keeps the transparent index
    // and disposes to background. Nothing is cached, so each call builds anew.
    for (int i = 0; i < frames; ++i) {
        GifFrame frame(0, 0, side, side, GifBuilder::webIndices(Picture::sticker(side, side, i)));
        frame.transparentIndex = GifBuilder::kWebTransparent;
        frame.disposal = Disposal::Background;
        frame.delayCentiseconds = 8;
        builder.frame(std::move(frame));
    }
    return builder.loopCount(0).build();
}

const core::Data& stickerGif() {
    static const core::Data bytes = animatedGif(240, 12);
    return bytes;
}

const std::vector<core::Data>& sampleFiles(const std::string& extension) {
    static std::map<std::string, std::vector<core::Data>> files;
    auto it = files.find(extension);
    if (it != files.end())
        return it->second;
    std::vector<core::Data> found;
    std::string packs = core::Path::appendingComponent(core::Bundle::main().resourcePath(), "表情包");
    for (const std::string& pack : core::FileManager::contentsOfDirectory(packs)) {
        std::string folder = core::Path::appendingComponent(packs, pack);
        if (!core::FileManager::isDirectory(folder))
            continue;
        for (const std::string& name : core::FileManager::contentsOfDirectory(folder)) {
            // Compared in lower case, so NAME.PNG matches "png"; the extension asked for must
            // itself be lower case, and unreadable files are skipped.
            if (core::Strings::lowercase(core::Path::extension(name)) != extension)
                continue;
            if (auto bytes = core::FileManager::readFile(core::Path::appendingComponent(folder, name)))
                found.push_back(*bytes);
        }
    }
    // Cached even when empty, so a bundle without packs is scanned only once. std::map nodes do
    // not move, so references handed out earlier stay valid.
    return files.emplace(extension, std::move(found)).first->second;
}

} // namespace gfx_bench
