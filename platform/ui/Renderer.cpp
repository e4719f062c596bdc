/*
 * Keeps a cairo ARGB32 backing surface for one root view, plus a damage region in device pixels,
 * and redraws only that region. setNeedsDisplayInRect takes damage in window points, rounds it out
 * to pixels, clamps it to the surface and merges it; setNeedsDisplay marks everything. Either one
 * fires the display request once until the next displayIfNeeded. That call rebuilds the surface
 * when the size or scale changed, clips to the damage, paints it black and walks the tree through
 * drawView, skipping what the occlusion pass found covered. The redrawn region is then kept as
 * lastDisplayed and the damage is emptied.
 */
#include "platform/ui/Renderer.h"

#include "platform/gfx/DecodeLimits.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Occlusion.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>

namespace ui {

namespace {

// Past this many rectangles the damage is kept as their bounding box: clipping to a long list
// costs more than drawing a little more.
constexpr int maximumDamageRects = 32;

// Whether drawing leaves out what the window's occlusion pass found covered.
enum class Covered { Drawn, Skipped };

// Draws one view, then its subviews recursively, back to front with presentation values. Every
// return after context.save() restores it first, so the context's state stays balanced.
void drawView(const View& view, GraphicsContext& context, bool isRoot, Covered covered) {
    if (view.isHidden())
        return;
    // Coverage bits are consulted only in Skipped mode; in Drawn mode nothing counts as covered.
    std::uint8_t hidden = covered == Covered::Skipped ? Occlusion::coverage(view) : 0;
    if (hidden & Occlusion::subtreeCovered)
        return;
    double alpha = view.presentationAlpha();
    // The negated comparison also skips a NaN alpha.
    if (!(alpha >= Renderer::minimumVisibleAlpha))
        return;
    gfx::Rect bounds = view.presentationBounds();
    gfx::Point center = view.presentationCenter();
    context.save();
    // A view collapsed to a line or a point, or placed nowhere (not a number), shows nothing.
    bool placed = isRoot ? context.translate(-bounds.x(), -bounds.y())
                         : context.translate(center.x, center.y) &&
                               context.concat(view.presentationTransform()) &&
                               context.translate(-bounds.midX(), -bounds.midY());
    // Undoes the save just made before giving up.
    if (!placed) {
        context.restore();
        return;
    }
    // The view and its subviews are composited once with the alpha, so overlapping subviews do not
    // show through one another.
    bool group = alpha < 1;
    if (group) {
        context.beginTransparencyLayer();
        // Inside a group everything is drawn: cairo composites onto a group that is still empty
        // by another path, whose rounding differs by a level at antialiased edges.
        covered = Covered::Drawn;
        hidden = 0;
    }

    const Layer& layer = view.layer();
    double radius = layer.cornerRadius();
    // contentCovered hides the background and draw; overlayCovered hides drawOverSubviews and the
    // border.
    bool contentShows = !(hidden & Occlusion::contentCovered);
    bool overlayShows = !(hidden & Occlusion::overlayCovered);
    if (auto background = view.presentationBackgroundColor();
        contentShows && background && background->alpha > 0 && context.intersectsClip(bounds))
        context.fillRoundedRect(bounds, radius, *background);

    bool masks = layer.masksToBounds();
    // The mask clip covers content, subviews and overlay; it is restored before the border is
    // stroked, so the border is not clipped.
    if (masks) {
        context.save();
        context.clipToRoundedRect(bounds, radius);
    }
    gfx::Rect drawing = view.drawingBounds();
    // drawingBounds may reach past the bounds; draw and drawOverSubviews are skipped when it lies
    // wholly outside the clip (for example, outside the damage).
    bool drawingShows = context.intersectsClip(drawing);
    if (drawingShows && contentShows) {
        context.save();
        context.clipToRect(drawing);
        view.draw(context, bounds);
        context.restore();
    }
    // Subviews outside a masking view cannot show; otherwise they may lie anywhere.
    if (!masks || context.intersectsClip(bounds)) {
        // Subviews inherit the mode, which a transparency group has switched to Drawn.
        for (const auto& subview : view.subviews())
            drawView(*subview, context, false, covered);
    }
    if (drawingShows && overlayShows) {
        context.save();
        context.clipToRect(drawing);
        view.drawOverSubviews(context, bounds);
        context.restore();
    }
    if (masks)
        context.restore();

    if (overlayShows && layer.borderWidth() > 0)
        context.strokeRoundedRectInside(bounds, radius, layer.borderWidth(), layer.borderColor());

    if (group)
        context.endTransparencyLayer(alpha);
    context.restore();
}

// 0 for a side that cannot be drawn at all.
int pixelExtent(double points, double scale) {
    // Rounds up, allowing for float error: 33.3333334 points at scale 3 gives 100 pixels, while
    // 100.5 points at scale 2 gives 201.
    double pixels = points * scale;
    // NaN, infinite, non-positive or oversized extents give 0.
    if (!std::isfinite(pixels) || pixels <= 0 || pixels > double(gfx::DecodeLimits::maxDimension))
        return 0;
    return static_cast<int>(std::ceil(pixels - 1e-6));
}

} // namespace

struct Renderer::State {
    std::weak_ptr<View> root;
    cairo_surface_t* backing = nullptr;
    int width = 0;
    int height = 0;
    double scale = 0;
    // Device pixels of the backing surface.
    cairo_region_t* damage = cairo_region_create();
    // While set, the whole window counts as damaged and the region is ignored; displayIfNeeded
    // turns it into a whole-surface region.
    bool everything = true;
    std::vector<gfx::Rect> lastDisplayed;
    std::function<void()> displayRequest;
    // A display has been asked for since the last one.
    bool requested = false;
    // Keeps the root's occlusion passes coming, so that what is covered is not drawn.
    std::shared_ptr<void> occlusionWatch;

    ~State() {
        cairo_region_destroy(damage);
        if (backing)
            cairo_surface_destroy(backing);
    }

    void request() {
        // Fires once; further damage stays silent until displayIfNeeded clears requested.
        if (requested || !displayRequest)
            return;
        requested = true;
        displayRequest();
    }

    std::vector<gfx::Rect> rects(const cairo_region_t* region) const {
        std::vector<gfx::Rect> out;
        int count = cairo_region_num_rectangles(region);
        for (int i = 0; i < count; ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(region, i, &r);
            // Device pixels back to points: (3, 5, 10, 10) at scale 2 becomes (1.5, 2.5, 5, 5).
            out.push_back({r.x / scale, r.y / scale, r.width / scale, r.height / scale});
        }
        return out;
    }
};

Renderer::Renderer(const std::shared_ptr<View>& root) : m_state(std::make_unique<State>()) {
    m_state->root = root;
    if (root) {
        // Overwrites any older renderer's attachment.
        root->m_renderer = this;
        m_state->occlusionWatch = Occlusion::watch(*root);
    }
}

Renderer::~Renderer() {
    // Detaches only while still attached, so destroying a replaced renderer leaves the newer one
    // attached.
    if (auto root = m_state->root.lock(); root && root->m_renderer == this)
        root->m_renderer = nullptr;
}

std::shared_ptr<View> Renderer::root() const {
    return m_state->root.lock();
}

void Renderer::setNeedsDisplay() {
    m_state->everything = true;
    m_state->request();
}

void Renderer::setDisplayRequest(std::function<void()> request) {
    m_state->displayRequest = std::move(request);
    // Cleared so the new callback is called for damage already pending.
    m_state->requested = false;
    if (needsDisplay())
        m_state->request();
}

void Renderer::setNeedsDisplayInRect(gfx::Rect rect) {
    State& s = *m_state;
    // A pending full redraw, or a missing surface (whose creation forces one), already covers any
    // rect.
    if (s.everything || !s.backing)
        return;
    auto root = s.root.lock();
    if (!root)
        return;
    gfx::Rect bounds = root->presentationBounds();
    // Window coordinates become backing coordinates by removing the root's bounds origin.
    rect = rect.offsetBy(-bounds.x(), -bounds.y());
    if (!(std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.maxX()) &&
          std::isfinite(rect.maxY())))
        return;
    // Rounds out, then clamps: x 10.3 and width 5 at scale 2 span pixels 20 to ceil(30.6) = 31.
    double x1 = std::clamp(std::floor(rect.minX() * s.scale), 0.0, double(s.width));
    double y1 = std::clamp(std::floor(rect.minY() * s.scale), 0.0, double(s.height));
    double x2 = std::clamp(std::ceil(rect.maxX() * s.scale), 0.0, double(s.width));
    double y2 = std::clamp(std::ceil(rect.maxY() * s.scale), 0.0, double(s.height));
    // A rect wholly outside the surface adds no damage and requests nothing.
    if (x2 <= x1 || y2 <= y1)
        return;
    cairo_rectangle_int_t pixels{int(x1), int(y1), int(x2 - x1), int(y2 - y1)};
    cairo_region_union_rectangle(s.damage, &pixels);
    s.request();
    // Beyond 32 rectangles the region collapses to its bounding box.
    if (cairo_region_num_rectangles(s.damage) > maximumDamageRects) {
        cairo_rectangle_int_t extents;
        cairo_region_get_extents(s.damage, &extents);
        cairo_region_destroy(s.damage);
        s.damage = cairo_region_create_rectangle(&extents);
    }
}

bool Renderer::needsDisplay() const {
    return m_state->everything || !cairo_region_is_empty(m_state->damage);
}

std::vector<gfx::Rect> Renderer::damagedRects() const {
    const State& s = *m_state;
    if (s.everything) {
        auto root = s.root.lock();
        if (!root)
            return {};
        return {{{0, 0}, root->presentationBounds().size}};
    }
    return s.rects(s.damage);
}

const std::vector<gfx::Rect>& Renderer::lastDisplayedRects() const {
    return m_state->lastDisplayed;
}

bool Renderer::displayIfNeeded() {
    State& s = *m_state;
    s.lastDisplayed.clear();
    // Cleared first, so damage reported from here on asks for another display.
    s.requested = false;
    auto root = s.root.lock();
    if (!root)
        return false;
    double scale = Screen::main().scale();
    gfx::Size size = root->presentationBounds().size;
    int width = pixelExtent(size.width, scale), height = pixelExtent(size.height, scale);
    // A new size or scale replaces the surface and forces a full redraw; after a failure below,
    // backing stays null and the next call tries again.
    if (!s.backing || width != s.width || height != s.height || scale != s.scale) {
        if (s.backing)
            cairo_surface_destroy(s.backing);
        s.backing = nullptr;
        s.width = width;
        s.height = height;
        s.scale = scale;
        s.everything = true;
        // A window too large to keep a backing for (a broken frame) is not drawn.
        if (!gfx::DecodeLimits::allows(std::uint64_t(width), std::uint64_t(height)))
            return false;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return false;
        }
        s.backing = surface;
    }
    // Only one full-surface rectangle gets repainted from here.
    if (s.everything) {
        cairo_region_destroy(s.damage);
        cairo_rectangle_int_t whole{0, 0, width, height};
        s.damage = cairo_region_create_rectangle(&whole);
        s.everything = false;
    }
    if (cairo_region_is_empty(s.damage))
        return false;

    // Brought up to date before drawing, because Skipped mode reads its coverage.
    Occlusion::of(*root).updateIfNeeded();
    cairo_t* cr = cairo_create(s.backing);
    int count = cairo_region_num_rectangles(s.damage);
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(s.damage, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_clip(cr);
    // SOURCE makes every damaged pixel opaque black whatever was there before; views then
    // composite over it with OVER.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // From here on drawing is in points.
    cairo_scale(cr, scale, scale);
    {
        // Scoped, so the context is gone before cairo_destroy.
        GraphicsContext context(cr, scale);
        drawView(*root, context, true, Covered::Skipped);
    }
    cairo_destroy(cr);
    // Flushed so image() and backing() read the finished pixels.
    cairo_surface_flush(s.backing);

    s.lastDisplayed = s.rects(s.damage);
    cairo_region_destroy(s.damage);
    s.damage = cairo_region_create();
    return true;
}

std::shared_ptr<gfx::Image> Renderer::image() const {
    const State& s = *m_state;
    if (!s.backing)
        return nullptr;
    const unsigned char* data = cairo_image_surface_get_data(s.backing);
    int stride = cairo_image_surface_get_stride(s.backing);
    std::size_t w = std::size_t(s.width);
    // Copied row by row because the stride may exceed width * 4.
    std::vector<std::uint32_t> pixels(w * std::size_t(s.height));
    for (int y = 0; y < s.height; ++y)
        std::memcpy(pixels.data() + y * w, data + std::size_t(y) * stride, w * 4);
    return gfx::Image::fromPixels(s.width, s.height, std::move(pixels), s.scale);
}

Renderer::Backing Renderer::backing() const {
    const State& s = *m_state;
    if (!s.backing)
        return {};
    // Points into the surface itself, which displayIfNeeded destroys when the size or scale
    // changes.
    return {cairo_image_surface_get_data(s.backing), s.width, s.height,
            cairo_image_surface_get_stride(s.backing), s.scale};
}

void Renderer::drawTree(const View& root, GraphicsContext& context) {
    // Drawn mode: nothing is skipped for occlusion.
    drawView(root, context, true, Covered::Drawn);
}

} // namespace ui
