/*
 * Places the displayed image within the view under its content mode, draws it there, and reports
 * the area it reaches so that redraws and occlusion cover any spill past the bounds.
 */
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageView.h"

#include <algorithm>

namespace ui {

void ImageView::changeDisplayed(const std::function<void()>& change) {
    setNeedsDisplay();
    change();
    setNeedsDisplay();
    // The image may reach past the bounds by more or less than before.
    invalidateOcclusion();
}

std::optional<gfx::Rect> ImageView::imageRect(gfx::Rect rect) const {
    auto image = displayedImage();
    if (!image)
        return std::nullopt;
    gfx::Size size = image->size();
    // An empty image would divide by zero in the aspect modes, so it places nothing.
    if (size.isEmpty())
        return std::nullopt;
    double w = size.width, h = size.height;
    // Right and bottom put the image's far edge on the rect's far edge. Example: a rect of
    // 0,0,100x50 and an image of 40x20 give right 60 and middleY 15.
    double left = rect.minX(), right = rect.maxX() - w, middleX = rect.midX() - w / 2;
    double top = rect.minY(), bottom = rect.maxY() - h, middleY = rect.midY() - h / 2;
    switch (contentMode()) {
    case ContentMode::ScaleToFill:
    // Redraw stretches the image exactly as ScaleToFill does.
    case ContentMode::Redraw:
        return rect;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        double sx = rect.width() / w, sy = rect.height() / h;
        // Example: a rect of 100x50 and an image of 40x40 give sx 2.5 and sy 1.25. Fit uses 1.25,
        // giving 50x50 at x 25; fill uses 2.5, giving 100x100 at y -25.
        double k = contentMode() == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        return gfx::Rect{rect.midX() - w * k / 2, rect.midY() - h * k / 2, w * k, h * k};
    }
    case ContentMode::Center:
        return gfx::Rect{middleX, middleY, w, h};
    case ContentMode::Top:
        return gfx::Rect{middleX, top, w, h};
    case ContentMode::Bottom:
        return gfx::Rect{middleX, bottom, w, h};
    case ContentMode::Left:
        return gfx::Rect{left, middleY, w, h};
    case ContentMode::Right:
        return gfx::Rect{right, middleY, w, h};
    case ContentMode::TopLeft:
        return gfx::Rect{left, top, w, h};
    case ContentMode::TopRight:
        return gfx::Rect{right, top, w, h};
    case ContentMode::BottomLeft:
        return gfx::Rect{left, bottom, w, h};
    case ContentMode::BottomRight:
        return gfx::Rect{right, bottom, w, h};
    }
    // Reached only with a content mode value outside the listed cases.
    return rect;
}

void ImageView::draw(GraphicsContext& context, gfx::Rect rect) const {
    auto image = displayedImage();
    if (auto where = imageRect(rect); image && where)
        context.drawImage(image, *where, m_rendition);
}

gfx::Rect ImageView::drawingBounds() const {
    gfx::Rect bounds = presentationBounds();
    auto where = imageRect(bounds);
    // A placed rect of zero size (an aspect fit into an empty rect) adds nothing, so the bounds
    // alone are answered.
    if (!where || where->isEmpty())
        return bounds;
    return bounds.united(*where);
}

} // namespace ui
