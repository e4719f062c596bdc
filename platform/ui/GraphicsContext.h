#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ScaledRendition.h"
#include "platform/ui/Transform.h"

#include <memory>

using cairo_t = struct _cairo;

namespace ui {

class TextLayout;

// What views draw with: rectangles, rounded rectangles, borders, images (stretched, or in nine
// pieces when resizable) and laid-out text, in points of the current coordinate system, over
// whatever is there (source over). The renderer sets up each view's coordinates, clips and
// transparency layers through the same object; views only paint.
//
// It draws into a cairo context made by whoever owns the target (the renderer's backing surface,
// a desktop window); that is the one place cairo shows through.
class GraphicsContext {
public:
    // scale: how many of the target's pixels make a point, so that a hairline stays one pixel.
    GraphicsContext(cairo_t* cairo, double scale);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    double scale() const { return m_scale; }
    // One pixel of the target, in points.
    double hairline() const { return 1 / m_scale; }

    // The coordinate system and the clip, saved and restored in pairs.
    void save();
    void restore();
    // Both change nothing (and answer false) where the result would collapse the plane or not be
    // finite.
    bool translate(double dx, double dy);
    bool concat(const Transform& transform);
    void clipToRect(gfx::Rect rect);
    void clipToRoundedRect(gfx::Rect rect, double radius);
    // The bounding box of what the clip lets through, in the current coordinates.
    gfx::Rect clipBounds() const;
    // Whether anything of the rectangle would show through the clip.
    bool intersectsClip(gfx::Rect rect) const;

    // Everything drawn between the two is composited as one, at the given opacity, so that
    // overlapping parts do not show through each other. Layers nest and save the state.
    void beginTransparencyLayer();
    void endTransparencyLayer(double alpha);

    void fillRect(gfx::Rect rect, gfx::Color color);
    // The radius is kept within half the shorter side.
    void fillRoundedRect(gfx::Rect rect, double radius, gfx::Color color);
    // A border of the given width just inside the rectangle's edge, following its rounded corners.
    void strokeRoundedRectInside(gfx::Rect rect, double radius, double width, gfx::Color color);
    // The image stretched over the rectangle, smoothly; a resizable image keeps its caps.
    void drawImage(const gfx::Image& image, gfx::Rect rect);
    // The same, through a rendition the caller keeps for drawing the image the same way again.
    void drawImage(const std::shared_ptr<const gfx::Image>& image, gfx::Rect rect,
                   gfx::ScaledRendition& rendition);
    // The layout's text with its top-left corner at the point, as it was measured.
    void drawText(const TextLayout& layout, gfx::Point origin, gfx::Color color);

private:
    cairo_t* m_cairo;
    double m_scale;
};

} // namespace ui
