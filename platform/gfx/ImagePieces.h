#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

#include <vector>

namespace gfx {

// One piece of an image as it is drawn: a rectangle of the image's pixels and the rectangle
// (points) it is stretched over.
struct ImagePiece {
    Rect source;
    Rect destination;
};

// How an image is drawn into a rectangle: one piece over the whole of it, or, for a resizable
// image with caps, nine: the corners keep their size, the edges stretch along their length and
// the centre both ways. Caps larger than the rectangle shrink in proportion. Pieces with nothing
// to draw are left out, so an empty image or an empty or non-finite rectangle gives none.
std::vector<ImagePiece> piecesForDrawing(const Image& image, Rect destination);

} // namespace gfx
