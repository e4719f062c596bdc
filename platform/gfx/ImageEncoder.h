#pragma once

#include "platform/core/Data.h"
#include "platform/gfx/Image.h"

#include <optional>

namespace gfx {

// Still-image encoders: the platform's PNG and JPEG representations of an image.
class ImageEncoder {
public:
    // None when the image cannot be encoded.
    static std::optional<core::Data> png(const Image& image);
    // Quality from 0 (smallest) to 1 (best).
    static std::optional<core::Data> jpeg(const Image& image, double quality);
};

} // namespace gfx
