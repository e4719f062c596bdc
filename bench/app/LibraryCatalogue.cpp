/*
 * Builds the library bundle: the large catalogue, then a stickers folder of four GIF and four PNG
 * variants, then one preview per pack folder, each a hard link to a variant, so 10,000 previews
 * share eight files.
 */
#include "bench/app/LibraryCatalogue.h"

#include "bench/gfx/BenchInputs.h"
#include "platform/core/FileManager.h"
#include "testsupport/TestImages.h"
#include "tools/LargeCatalogue.h"

#include <cstdio>
#include <filesystem>

namespace app_bench {

namespace {

constexpr int variants = 4;

} // namespace

std::string libraryPackName(int pack) {
    char name[32];
    // Five zero-padded digits after the prefix: pack 7 gives "包00007".
    std::snprintf(name, sizeof name, "包%05d", pack);
    return name;
}

std::string libraryPreviewFile(int pack) {
    return pack % 2 == 0 ? "1.gif" : "1.png";
}

void writeLibraryCatalogue(const std::string& bundle) {
    tools::writeLargeCatalogue(bundle, libraryPacks);
    std::string stickers = bundle + "/stickers";
    std::filesystem::create_directories(stickers);
    for (int v = 0; v < variants; ++v) {
        core::FileManager::writeAtomically(stickers + "/" + std::to_string(v) + ".gif",
                                           gfx_bench::animatedGif(240, 12 + v));
        core::FileManager::writeAtomically(
            stickers + "/" + std::to_string(v) + ".png",
            gfx_testing::encodePng(gfx_testing::Picture::sticker(240, 240, v), gfx_testing::PngKind::Rgba8));
    }
    for (int i = 0; i < libraryPacks; ++i) {
        std::string folder = bundle + "/表情包/" + libraryPackName(i);
        std::filesystem::create_directories(folder);
        std::string file = libraryPreviewFile(i);
        // substr(1) drops the leading "1": pack 5 links stickers/1.png (5 % 4 is 1) as
        // 包00005/1.png. Without an error_code argument, create_hard_link throws if the link
        // already exists.
        std::filesystem::create_hard_link(stickers + "/" + std::to_string(i % variants) + file.substr(1),
                                          folder + "/" + file);
    }
}

} // namespace app_bench
