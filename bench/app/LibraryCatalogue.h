#pragma once

#include <string>

namespace app_bench {

// The library the benchmarks scroll: a 10,000-pack catalogue (tools' large catalogue) whose packs'
// folders each hold one preview, a link to one of a few 240 x 240 stickers: an animated GIF of 12
// to 15 frames for even packs, a PNG for odd ones.
constexpr int libraryPacks = 10000;

std::string libraryPackName(int pack);
// The preview's file name in the pack's folder.
std::string libraryPreviewFile(int pack);
void writeLibraryCatalogue(const std::string& bundle);

} // namespace app_bench
