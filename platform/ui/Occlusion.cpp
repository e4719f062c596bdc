/*
 * Works out for each view which of its three coverage bits hold. An Occlusion is kept per root
 * view. watch counts watchers, and invalidate asks for a pass in the run loop's Display phase, at
 * most one pending at a time. A pass walks the tree front to back with presentation values,
 * building a cairo pixel region of what opaque, axis-aligned backgrounds cover so far and testing
 * each view's drawing bounds against it. Views whose content bit flipped are told only after the
 * walk ends.
 */
#include "platform/ui/Occlusion.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <array>
#include <cairo.h>
#include <cmath>
#include <vector>

namespace ui {

namespace {

constexpr std::uint8_t contentCovered = Occlusion::contentCovered;
constexpr std::uint8_t overlayCovered = Occlusion::overlayCovered;
constexpr std::uint8_t subtreeCovered = Occlusion::subtreeCovered;
constexpr std::uint8_t allCovered = contentCovered | overlayCovered | subtreeCovered;

// Zero b and c mean no rotation or skew; scaling and flipping still count as aligned.
bool axisAligned(const Transform& t) {
    return t.b == 0 && t.c == 0;
}

// The bounding box of the rectangle under the transform.
gfx::Rect mapped(const Transform& t, const gfx::Rect& r) {
    // Two opposite corners are enough here; fabs handles flips. With a = -1, x from 0 to 10 maps
    // to 0 and -10, giving minX -10 and width 10.
    if (axisAligned(t)) {
        gfx::Point a = t.apply({r.minX(), r.minY()}), b = t.apply({r.maxX(), r.maxY()});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    // Otherwise the box bounds all four mapped corners and can be larger than the shape itself.
    std::array<gfx::Point, 4> corners{t.apply({r.minX(), r.minY()}), t.apply({r.maxX(), r.minY()}),
                                      t.apply({r.minX(), r.maxY()}), t.apply({r.maxX(), r.maxY()})};
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const auto& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Pixel coordinates stay well inside int, whatever a broken frame says.
double clampPixel(double v) {
    // Keeps the later int conversion in range.
    return std::clamp(v, -1e9, 1e9);
}

struct Pass {
    // The Pass owns the region and cannot be copied, so the region is destroyed exactly once.
    cairo_region_t* covered = cairo_region_create();
    double scale = 1;
    std::vector<std::shared_ptr<View>> changed;

    Pass() = default;
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    ~Pass() { cairo_region_destroy(covered); }

    // Whether the rectangle (window points) shows nowhere: empty, or under the covered region.
    bool hides(const gfx::Rect& r) const {
        if (r.isEmpty() || !r.isFinite())
            return true;
        if (cairo_region_is_empty(covered))
            return false;
        // Rounded outwards: at scale 2, x from 0.3 to 1.2 becomes pixels 0 to 3. Only a rectangle
        // wholly inside the region counts as hidden.
        double x1 = std::floor(clampPixel(r.minX() * scale)), y1 = std::floor(clampPixel(r.minY() * scale));
        double x2 = std::ceil(clampPixel(r.maxX() * scale)), y2 = std::ceil(clampPixel(r.maxY() * scale));
        if (x2 <= x1 || y2 <= y1)
            return true;
        cairo_rectangle_int_t pixels{int(x1), int(y1), int(x2 - x1), int(y2 - y1)};
        return cairo_region_contains_rectangle(covered, &pixels) == CAIRO_REGION_OVERLAP_IN;
    }

    // Only whole pixels: an antialiased edge lets through what lies beneath it.
    void cover(const gfx::Rect& r) {
        if (r.isEmpty() || !r.isFinite())
            return;
        // Rounded inwards: at scale 2, x from 0.3 to 1.2 becomes pixel 1 to 2, and a sliver
        // narrower than one pixel covers nothing.
        double x1 = std::ceil(clampPixel(r.minX() * scale)), y1 = std::ceil(clampPixel(r.minY() * scale));
        double x2 = std::floor(clampPixel(r.maxX() * scale)), y2 = std::floor(clampPixel(r.maxY() * scale));
        if (x2 <= x1 || y2 <= y1)
            return;
        cairo_rectangle_int_t pixels{int(x1), int(y1), int(x2 - x1), int(y2 - y1)};
        cairo_region_union_rectangle(covered, &pixels);
    }

    // Only a change in the content bit is recorded for notification; the other bits are updated
    // silently.
    void note(View& view, std::uint8_t& bits, std::uint8_t now) {
        if ((bits & contentCovered) != (now & contentCovered))
            changed.push_back(view.shared_from_this());
        bits = now;
    }
};

// Where the view's parent stands: its coordinates to the window's, what its clipping ancestors
// let show (a bounding box), and whether an opaque view inside it covers what it seems to.
struct Place {
    Transform toWindow;
    gfx::Rect clip;
    bool clipExact = true;
    bool opaque = true;
};

} // namespace

// Friend of View: reads presentation values and keeps each view's bits.
class OcclusionPass {
public:
    // Marks a whole subtree covered without adding anything to the region.
    static void coverAll(View& view, Pass& pass) {
        pass.note(view, view.m_coverage, allCovered);
        for (auto& subview : view.m_subviews)
            coverAll(*subview, pass);
    }

    static void visit(View& view, const Place& parent, bool isRoot, Pass& pass) {
        double alpha = view.presentationAlpha();
        Transform transform = view.presentationTransform();
        // The negated comparison also treats a NaN alpha as invisible.
        if (view.m_hidden || !(alpha >= Renderer::minimumVisibleAlpha) || !transform.isInvertible()) {
            coverAll(view, pass);
            return;
        }
        gfx::Rect bounds = view.presentationBounds();
        Transform toWindow;
        if (isRoot) {
            // The root's own position is ignored: its bounds origin becomes window (0, 0).
            toWindow = Transform::translation(-bounds.x(), -bounds.y());
        } else if (transform.isIdentity()) {
            // Most views: their coordinates are the parent's, shifted.
            gfx::Point center = view.presentationCenter();
            toWindow = parent.toWindow;
            // The shift runs through the parent's linear part. With bounds {10, 0, 200, 100} and
            // center (100, 50), dx = -10, so content moves left by the bounds offset.
            double dx = center.x - bounds.midX(), dy = center.y - bounds.midY();
            toWindow.tx += dx * toWindow.a + dy * toWindow.c;
            toWindow.ty += dx * toWindow.b + dy * toWindow.d;
        } else {
            gfx::Point center = view.presentationCenter();
            // Rotates or scales about the bounds centre, moves to the view's center, then applies
            // the parent's mapping.
            toWindow = Transform::translation(-bounds.midX(), -bounds.midY())
                           .concat(transform)
                           .concat(Transform::translation(center.x, center.y))
                           .concat(parent.toWindow);
        }
        bool aligned = axisAligned(toWindow);
        gfx::Rect drawing = mapped(toWindow, view.drawingBounds()).intersection(parent.clip);
        // Tested before the subviews add their cover, since the overlay is drawn over them.
        bool overlayHidden = pass.hides(drawing);

        Place inside = parent;
        inside.toWindow = toWindow;
        // A translucent ancestor makes nothing below it opaque.
        inside.opaque = parent.opaque && alpha >= 1;
        if (view.m_layer.masksToBounds()) {
            inside.clip = parent.clip.intersection(mapped(toWindow, bounds));
            // A rotated or rounded clip is only approximated by its bounding box, so opaque views
            // inside it cover nothing.
            inside.clipExact = parent.clipExact && aligned && view.m_layer.cornerRadius() <= 0;
        }
        bool subviewsHidden = true;
        // The last subview is drawn on top, so it is visited first.
        for (auto it = view.m_subviews.rbegin(); it != view.m_subviews.rend(); ++it) {
            View& subview = **it;
            visit(subview, inside, false, pass);
            subviewsHidden = subviewsHidden && (subview.m_coverage & subtreeCovered);
        }
        // Tested again once the subviews have covered their areas.
        bool contentHidden = overlayHidden || pass.hides(drawing);

        auto background = view.presentationBackgroundColor();
        // Only an exact rectangular clip lets the covered area be trusted.
        if (inside.opaque && background && background->alpha >= 1 && aligned && parent.clipExact) {
            gfx::Rect area = mapped(toWindow, bounds);
            double radius = std::max(0.0, view.m_layer.cornerRadius());
            // Scaled as the view is; the rounded corners themselves cover nothing.
            double rx = radius * std::fabs(toWindow.a), ry = radius * std::fabs(toWindow.d);
            if (rx > 0 || ry > 0) {
                pass.cover(area.insetBy(rx, 0).intersection(parent.clip));
                pass.cover(area.insetBy(0, ry).intersection(parent.clip));
            } else {
                pass.cover(area.intersection(parent.clip));
            }
        }
        std::uint8_t bits = (contentHidden ? contentCovered : 0) | (overlayHidden ? overlayCovered : 0) |
                            (overlayHidden && subviewsHidden ? subtreeCovered : 0);
        pass.note(view, view.m_coverage, bits);
    }
};

Occlusion& Occlusion::of(View& root) {
    if (!root.m_occlusion)
        root.m_occlusion = std::make_unique<Occlusion>(root);
    return *root.m_occlusion;
}

std::shared_ptr<void> Occlusion::watch(View& root) {
    Occlusion& occlusion = of(root);
    ++occlusion.m_watchers;
    if (!occlusion.m_upToDate)
        occlusion.schedule();
    std::weak_ptr<bool> alive = occlusion.m_alive;
    // The handle does not own the occlusion; its deleter decrements the count only while m_alive
    // still exists.
    return std::shared_ptr<void>(&occlusion, [alive](void* watched) {
        if (!alive.expired())
            --static_cast<Occlusion*>(watched)->m_watchers;
    });
}

std::uint8_t Occlusion::coverage(const View& view) {
    return view.m_coverage;
}

Occlusion::Occlusion(View& root) : m_root(root) {}

void Occlusion::invalidate() {
    m_upToDate = false;
    schedule();
}

void Occlusion::schedule() {
    // Pending passes coalesce; with no watchers nothing is scheduled, and the stale state is
    // picked up by the next watch.
    if (m_scheduled || m_watchers == 0)
        return;
    m_scheduled = true;
    std::weak_ptr<bool> alive = m_alive;
    // After the turn's layout, with the frame's presentation values.
    core::RunLoop::main().runInPhase(core::TurnPhase::Display, [alive, this] {
        // A lambda that outlives the occlusion finds alive expired and does not touch `this`.
        if (alive.expired())
            return;
        m_scheduled = false;
        updateIfNeeded();
    });
}

void Occlusion::updateIfNeeded() {
    if (m_upToDate)
        return;
    update();
}

void Occlusion::update() {
    // Whatever the pass's listeners change asks for the next one.
    m_upToDate = true;
    // Holds the root for the length of the pass.
    auto keep = m_root.shared_from_this();
    Pass pass;
    double scale = Screen::main().scale();
    // A non-finite or non-positive screen scale falls back to 1.
    pass.scale = std::isfinite(scale) && scale > 0 ? scale : 1;
    Place window;
    window.clip = {{0, 0}, m_root.presentationBounds().size};
    OcclusionPass::visit(m_root, window, true, pass);
    // Called after the walk, so listeners see every view's final bits.
    for (auto& view : pass.changed)
        view->contentCoverageDidChange();
}

} // namespace ui
