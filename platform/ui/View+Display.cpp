#include "platform/ui/Occlusion.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <array>

namespace ui {

namespace {

// The bounding box of the rectangle as it shows in the superview (presentation values).
gfx::Rect toSuperviewShown(const View& view, const gfx::Rect& rect) {
    gfx::Rect bounds = view.presentationBounds();
    gfx::Point center = view.presentationCenter();
    Transform transform = view.presentationTransform();
    if (transform.isIdentity())
        return rect.offsetBy(center.x - bounds.midX(), center.y - bounds.midY());
    std::array<gfx::Point, 4> corners{
        gfx::Point{rect.minX(), rect.minY()}, gfx::Point{rect.maxX(), rect.minY()},
        gfx::Point{rect.minX(), rect.maxY()}, gfx::Point{rect.maxX(), rect.maxY()}};
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        gfx::Point p = transform.apply({corners[i].x - bounds.midX(), corners[i].y - bounds.midY()});
        minX = i == 0 ? p.x : std::min(minX, p.x);
        maxX = i == 0 ? p.x : std::max(maxX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y);
        maxY = i == 0 ? p.y : std::max(maxY, p.y);
    }
    return {center.x + minX, center.y + minY, maxX - minX, maxY - minY};
}

// The smallest rectangle holding both; an empty rectangle adds nothing.
std::optional<gfx::Rect> unite(std::optional<gfx::Rect> a, const gfx::Rect& b) {
    if (b.isEmpty())
        return a;
    return a ? a->united(b) : b;
}

} // namespace

void View::setContentMode(ContentMode mode) {
    if (mode == m_contentMode)
        return;
    // The content may cover more or less than before (an image larger than the view).
    setNeedsDisplay();
    m_contentMode = mode;
    setNeedsDisplay();
    invalidateOcclusion();
}

bool View::isContentCovered() const {
    return m_coverage & Occlusion::contentCovered;
}

void View::contentCoverageDidChange() {}

void View::invalidateOcclusion() {
    auto visible = [](const View& view) {
        return !view.m_hidden && view.presentationAlpha() >= Renderer::minimumVisibleAlpha;
    };
    if (!visible(*this))
        return;
    // Inside a clipping view that lies wholly under opaque ones, nothing can come into sight.
    bool insideCovered = false;
    View* root = this;
    // Up to the tree's root, or a window inside it that keeps an occlusion of its own.
    while (!root->m_occlusion) {
        auto parent = root->m_superview.lock();
        if (!parent)
            break;
        if (!visible(*parent))
            return;
        if (parent->m_layer.masksToBounds() && (parent->m_coverage & Occlusion::subtreeCovered))
            insideCovered = true;
        root = parent.get(); // its own superview (or owner) keeps it
    }
    auto* occlusion = root->m_occlusion.get();
    if (!occlusion || (insideCovered && occlusion->isUpToDate()))
        return;
    occlusion->invalidate();
}

void View::setNeedsDisplay() {
    damageRect(drawingBounds());
}

void View::setNeedsDisplayInRect(gfx::Rect rect) {
    damageRect(rect);
}

void View::draw(GraphicsContext&, gfx::Rect) const {}

void View::drawOverSubviews(GraphicsContext&, gfx::Rect) const {}

gfx::Rect View::drawingBounds() const {
    return presentationBounds();
}

Renderer* View::visibleRenderer() const {
    const View* view = this;
    while (true) {
        if (view->m_hidden || !(view->presentationAlpha() >= Renderer::minimumVisibleAlpha))
            return nullptr;
        auto parent = view->m_superview.lock();
        if (!parent)
            return view->m_renderer;
        view = parent.get(); // its own superview (or owner) keeps it
    }
}

std::optional<gfx::Rect> View::paintedExtent() const {
    if (m_hidden || !(presentationAlpha() >= Renderer::minimumVisibleAlpha) ||
        !presentationTransform().isInvertible())
        return std::nullopt;
    std::optional<gfx::Rect> extent = unite(std::nullopt, drawingBounds());
    // A masking view's subviews show only inside its bounds, which its drawing bounds hold.
    if (m_layer.masksToBounds())
        return extent;
    for (const auto& subview : m_subviews) {
        if (auto inner = subview->paintedExtent())
            extent = unite(extent, toSuperviewShown(*subview, *inner));
    }
    return extent;
}

void View::damageExtent() {
    invalidateOcclusion();
    if (!visibleRenderer())
        return;
    if (auto extent = paintedExtent())
        damageRect(*extent);
}

void View::damageRect(gfx::Rect rect) {
    Renderer* renderer = visibleRenderer();
    if (!renderer || rect.isEmpty())
        return;
    const View* view = this;
    while (auto parent = view->superview()) {
        rect = toSuperviewShown(*view, rect);
        if (parent->m_layer.masksToBounds()) {
            rect = rect.intersection(parent->presentationBounds());
            if (rect.isEmpty())
                return;
        }
        view = parent.get();
    }
    renderer->setNeedsDisplayInRect(rect);
}

} // namespace ui
