#pragma once

#include "platform/core/Data.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The reading of sticker files from the packs (grids, share panel, share coordinator). A file that
// cannot serve as a sticker (not a regular file, over the size limit, gone, bytes that do not
// decode) is left out with one line on the console naming it and why. Cells are set up again
// and again, so each file is named once per run, however often it is tried.
class StickerFile {
public:
    // Far above any sticker a chat app takes; the "StickerFileLimit" setting (bytes) replaces it.
    static constexpr std::size_t defaultSizeLimit = std::size_t{16} << 20;

    static std::size_t sizeLimit();

    // The file's bytes, or none (said once) when it is refused. The size is checked before
    // anything is read.
    static std::optional<core::Data> read(const std::string& path);

    // Says once that the file's bytes do not decode as the kind of image it is.
    static void noteUndecodable(std::string_view path, bool isGif);
};
