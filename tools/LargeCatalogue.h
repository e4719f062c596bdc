#pragma once

#include <string>

namespace tools {

// Writes a bundle whose packs folder lists `packs` packs in info.plist (names "包00001", ...),
// with one small sticker folder per pack when `withFolders` is set.
void writeLargeCatalogue(const std::string& bundle, int packs, bool withFolders);

} // namespace tools
