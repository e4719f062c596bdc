#pragma once

#include "platform/core/Data.h"

// Scales for decoding sticker images.
namespace UIImage_Scale {

// The decoding scale at which the image's longer side measures `width` points: its longer side
// in pixels divided by width. 0 when the bytes do not decode, and when width is not a positive
// number (no scale could give a side of that length).
double properScaleWithImageData_toWidth(const core::Data& bytes, double width);

} // namespace UIImage_Scale
