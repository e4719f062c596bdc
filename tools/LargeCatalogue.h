#pragma once

#include <string>
#include <vector>

namespace tools {

// Writes a bundle whose packs folder lists `packs` packs in info.plist (names "包00000", ...).
// With sticker files given, each pack's folder holds one of them in turn, under its own name (a
// hard link where the file system allows, else a copy); without, no pack has a folder.
void writeLargeCatalogue(const std::string& bundle, int packs, const std::vector<std::string>& stickers = {});

} // namespace tools
