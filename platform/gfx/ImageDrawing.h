#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

using cairo_t = struct _cairo;

namespace gfx {

// Paints the image stretched over the rectangle (in the context's current coordinates), smoothly,
// over what is there; a resizable image keeps its caps and stretches between them. The one way
// images are drawn, offscreen or on screen. The context's source is left transparent.
void drawImage(cairo_t* cairo, const Image& image, Rect rect);

} // namespace gfx
