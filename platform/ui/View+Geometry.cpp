/*
 * Keeps a view's model geometry (center, bounds, transform) alongside per-property presentation
 * overrides used while animating. Each setter first tells the main Animator, then, if the value
 * changed, damages the painted extent before and after the change so both old and new areas
 * redraw. Presentation getters read the override slot and fall back to the model value. Point
 * conversion walks the superview chain through the root using model values. Rect conversion
 * converts the four corners and takes their bounding box.
 */
#include "platform/ui/Animator.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <array>
#include <variant>

namespace ui {

namespace {

// The frame is the axis-aligned box around the bounds transformed about their centre, placed at
// center. For center (50, 50), bounds 20×10 and scale 2, it is {30, 40, 40, 20}.
gfx::Rect frameOf(gfx::Point center, const gfx::Rect& bounds, const Transform& transform) {
    double w = bounds.width(), h = bounds.height();
    if (transform.isIdentity())
        return {center.x - w / 2, center.y - h / 2, w, h};
    std::array<gfx::Point, 4> corners{gfx::Point{-w / 2, -h / 2}, gfx::Point{w / 2, -h / 2},
                                      gfx::Point{-w / 2, h / 2}, gfx::Point{w / 2, h / 2}};
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // The first corner seeds the minimum and maximum, so the zero starting values never count.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        gfx::Point p = transform.apply(corners[i]);
        minX = i == 0 ? p.x : std::min(minX, p.x);
        maxX = i == 0 ? p.x : std::max(maxX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y);
        maxY = i == 0 ? p.y : std::max(maxY, p.y);
    }
    return {center.x + minX, center.y + minY, maxX - minX, maxY - minY};
}

gfx::Rect boundingBox(const std::array<gfx::Point, 4>& points) {
    double minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (auto& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

std::array<gfx::Point, 4> cornersOf(const gfx::Rect& r) {
    return {gfx::Point{r.minX(), r.minY()}, gfx::Point{r.maxX(), r.minY()}, gfx::Point{r.minX(), r.maxY()},
            gfx::Point{r.maxX(), r.maxY()}};
}

} // namespace

gfx::Rect View::frame() const {
    return frameOf(m_center, m_bounds, m_transform);
}

// The bounds origin is kept. Frame {10, 20, 100, 50} sets center (60, 45) and size 100×50.
void View::setFrame(gfx::Rect frame) {
    setCenter(frame.center());
    setBounds({m_bounds.origin, frame.size});
}

void View::setBounds(gfx::Rect bounds) {
    // The Animator is told before the equality check, so it hears even an unchanged assignment.
    Animator::main().propertyWillChange(*this, AnimatableProperty::Bounds, m_bounds, bounds);
    if (bounds == m_bounds)
        return;
    // Only a size change needs layout; a new origin just redraws.
    bool resized = bounds.size != m_bounds.size;
    // Damaging both before and after the change redraws where the view was painted and where it
    // will be.
    damageExtent();
    m_bounds = bounds;
    damageExtent();
    if (resized)
        setNeedsLayout();
}

void View::setCenter(gfx::Point center) {
    Animator::main().propertyWillChange(*this, AnimatableProperty::Center, m_center, center);
    if (center == m_center)
        return;
    damageExtent();
    m_center = center;
    damageExtent();
}

void View::setTransform(const Transform& transform) {
    Animator::main().propertyWillChange(*this, AnimatableProperty::Transform, m_transform, transform);
    if (transform == m_transform)
        return;
    damageExtent();
    m_transform = transform;
    damageExtent();
}

// Presentation

AnimationValue View::presentationValue(AnimatableProperty property) const {
    // A filled slot overrides the model value; an empty one shows the model value.
    if (const auto& shown = m_presentation[static_cast<std::size_t>(property)])
        return *shown;
    return modelValue(property);
}

AnimationValue View::modelValue(AnimatableProperty property) const {
    switch (property) {
    case AnimatableProperty::Center:
        return m_center;
    case AnimatableProperty::Bounds:
        return m_bounds;
    case AnimatableProperty::Alpha:
        return m_alpha;
    case AnimatableProperty::BackgroundColor:
        // A view without a background colour reads as clear here, so the variant always holds a
        // Color.
        return m_backgroundColor.value_or(gfx::Color::clear());
    case AnimatableProperty::Transform:
        break;
    }
    // Transform, and any value outside the switch, ends up here.
    return m_transform;
}

void View::setPresentationValue(AnimatableProperty property, std::optional<AnimationValue> value) {
    auto& shown = m_presentation[static_cast<std::size_t>(property)];
    if (shown == value)
        return;
    // If what shows does not change, such as clearing a slot that held the model value, the slot
    // is updated without any damage.
    if (presentationValue(property) == (value ? *value : modelValue(property))) {
        shown = std::move(value);
        return;
    }
    // A colour leaves the geometry alone, so only the view's own drawing is redrawn and occlusion
    // is rechecked.
    if (property == AnimatableProperty::BackgroundColor) {
        shown = std::move(value);
        setNeedsDisplay();
        invalidateOcclusion();
        return;
    }
    // Center, bounds, alpha or transform: both the old and the new painted extents are damaged.
    damageExtent();
    shown = std::move(value);
    damageExtent();
}

gfx::Point View::presentationCenter() const {
    // std::get throws if the slot holds another type, so each property's slot must hold that
    // property's type.
    return std::get<gfx::Point>(presentationValue(AnimatableProperty::Center));
}

gfx::Rect View::presentationBounds() const {
    return std::get<gfx::Rect>(presentationValue(AnimatableProperty::Bounds));
}

double View::presentationAlpha() const {
    return std::get<double>(presentationValue(AnimatableProperty::Alpha));
}

std::optional<gfx::Color> View::presentationBackgroundColor() const {
    // Without an override the model optional is returned as it is, so a view with no colour reads
    // nullopt rather than clear.
    if (!m_presentation[static_cast<std::size_t>(AnimatableProperty::BackgroundColor)])
        return m_backgroundColor;
    return std::get<gfx::Color>(presentationValue(AnimatableProperty::BackgroundColor));
}

Transform View::presentationTransform() const {
    return std::get<Transform>(presentationValue(AnimatableProperty::Transform));
}

gfx::Rect View::presentationFrame() const {
    return frameOf(presentationCenter(), presentationBounds(), presentationTransform());
}

// Conversion

gfx::Point View::toSuperview(gfx::Point p) const {
    // Uses model values, so conversions ignore running animations.
    gfx::Point fromCenter{p.x - m_bounds.midX(), p.y - m_bounds.midY()};
    gfx::Point moved = m_transform.apply(fromCenter);
    return {m_center.x + moved.x, m_center.y + moved.y};
}

gfx::Point View::fromSuperview(gfx::Point p) const {
    // A non-invertible transform inverts to the identity, which keeps the result finite.
    gfx::Point moved = m_transform.inverted().apply({p.x - m_center.x, p.y - m_center.y});
    return {moved.x + m_bounds.midX(), moved.y + m_bounds.midY()};
}

gfx::Point View::toRoot(gfx::Point p) const {
    const View* v = this;
    // Stops at the view without a superview, so the root's own geometry is never applied.
    for (auto parent = v->superview(); parent; parent = v->superview()) {
        p = v->toSuperview(p);
        v = parent.get();
    }
    return p;
}

gfx::Point View::fromRoot(gfx::Point p) const {
    std::vector<const View*> chain; // this view up to (not including) the root
    const View* v = this;
    for (auto parent = v->superview(); parent; parent = v->superview()) {
        chain.push_back(v);
        v = parent.get();
    }
    // Applied from the top down, the reverse of toRoot's order.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = (*it)->fromSuperview(p);
    return p;
}

gfx::Point View::convertPointToView(gfx::Point point, const View* view) const {
    // Both views go through the root, so the result is only meaningful when they share one. A null
    // view means root coordinates.
    gfx::Point inRoot = toRoot(point);
    return view ? view->fromRoot(inRoot) : inRoot;
}

gfx::Point View::convertPointFromView(gfx::Point point, const View* view) const {
    // Converting from a view is converting to this one with the roles swapped. Null means the
    // point is in root coordinates.
    return view ? view->convertPointToView(point, this) : fromRoot(point);
}

gfx::Rect View::convertRectToView(gfx::Rect rect, const View* view) const {
    auto corners = cornersOf(rect);
    for (auto& corner : corners)
        corner = convertPointToView(corner, view);
    // Under rotation the box grows: a 10×10 square turned 45° gives about 14.1×14.1.
    return boundingBox(corners);
}

gfx::Rect View::convertRectFromView(gfx::Rect rect, const View* view) const {
    auto corners = cornersOf(rect);
    for (auto& corner : corners)
        corner = convertPointFromView(corner, view);
    return boundingBox(corners);
}

} // namespace ui
