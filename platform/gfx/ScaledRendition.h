#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

#include <memory>

using cairo_t = struct _cairo;
using cairo_surface_t = struct _cairo_surface;

namespace gfx {

// An image kept scaled to the pixels it covers, for a view that draws it the same way frame after
// frame (a grid scrolling by, a page sliding in): scaling filters every pixel each time, a kept
// rendition is copied. Drawn through it, an image comes out as drawImage paints it (to within two
// levels in a channel where the filter works wider than eight bits and the rendition was rounded
// to them). It is kept only where the image lands on whole pixels without rotation and is neither resizable
// nor larger than a screenful; elsewhere the image is drawn directly.
class ScaledRendition {
public:
    ScaledRendition() = default;
    ~ScaledRendition();
    ScaledRendition(const ScaledRendition&) = delete;
    ScaledRendition& operator=(const ScaledRendition&) = delete;

    // As drawImage: the image stretched over the rectangle in the context's current coordinates.
    void draw(cairo_t* cairo, const std::shared_ptr<const Image>& image, Rect rect);
    // Lets go of the kept pixels.
    void clear();
    bool isKept() const { return m_surface != nullptr; }

private:
    std::weak_ptr<const Image> m_source;
    int m_width = 0;
    int m_height = 0;
    cairo_surface_t* m_surface = nullptr;
};

} // namespace gfx
