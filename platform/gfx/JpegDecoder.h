#pragma once

#include "platform/core/Data.h"
#include "platform/gfx/Image.h"

#include <memory>

namespace gfx {

// JPEG through libjpeg-turbo: colour, greyscale and CMYK/YCCK (Adobe's inverted convention)
// files, into the image format (opaque ARGB).
class JpegDecoder {
public:
    static bool hasSignature(const core::Data& bytes);
    // None for bytes that are not a whole, valid JPEG within the decode limits; a file that ends
    // before its last scan is refused rather than shown half grey.
    static std::shared_ptr<Image> decode(const core::Data& bytes, double scale);
};

} // namespace gfx
