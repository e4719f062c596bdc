#pragma once

#include "platform/core/Data.h"
#include "platform/gfx/Image.h"

#include <optional>

namespace gfx {

// Still-image encoders: the platform's PNG and JPEG representations of an image.
class ImageEncoder {
public:
    // 8-bit RGBA, or RGB when every pixel is opaque; colours are un-premultiplied exactly, so
    // decoding the PNG gives back the same pixels. None when the image cannot be encoded.
    static std::optional<core::Data> png(const Image& image);
    // Quality from 0 (smallest) to 1 (best). JPEG has no alpha: translucent pixels come out as
    // if drawn over black (the premultiplied colours as they are).
    static std::optional<core::Data> jpeg(const Image& image, double quality);
};

} // namespace gfx
