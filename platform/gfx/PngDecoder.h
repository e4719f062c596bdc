#pragma once

#include "platform/core/Data.h"
#include "platform/gfx/Image.h"

#include <memory>

namespace gfx {

// PNG through libpng: every colour type and bit depth, tRNS transparency and interlacing, into
// the image format (premultiplied ARGB).
class PngDecoder {
public:
    static bool hasSignature(const core::Data& bytes);
    // None for bytes that are not a whole, valid PNG within the decode limits.
    static std::shared_ptr<Image> decode(const core::Data& bytes, double scale);
};

} // namespace gfx
