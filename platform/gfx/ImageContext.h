#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

#include <memory>

namespace gfx {

// An offscreen drawing surface (cairo), sized in points at a scale; what is drawn into it can be
// taken out as an image. It starts transparent (black when opaque).
class ImageContext {
public:
    enum class Opacity { Opaque, Transparent };

    // The pixel size is the point size times the scale, rounded up. A scale that is not positive
    // counts as 1: the caller passes the screen's scale, which this layer does not know.
    ImageContext(Size size, Opacity opacity, double scale);
    ImageContext(Size size, bool opaque, double scale)
        : ImageContext(size, opaque ? Opacity::Opaque : Opacity::Transparent, scale) {}
    ~ImageContext();
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;

    // Draws the image stretched into the rectangle (points), smoothly; a resizable image keeps
    // its caps and stretches between them.
    void drawImage(const Image& image, Rect rect);
    // Paints the colour over what is there (source over).
    void fillRect(Rect rect, Color color);
    // A snapshot of what has been drawn; none when the context could not be made (an empty or
    // absurd size).
    std::shared_ptr<Image> image() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace gfx
