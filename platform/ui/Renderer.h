#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class GraphicsContext;
class View;

// Draws a window's view tree (or any root view's) with cairo and pango, at the main screen's
// scale, onto a retained backing surface, and redraws only what changed.
//
// Damage. Views report the areas whose look changed (View's setters do it; see View) to the
// renderer attached to the root of their tree, in window coordinates: the root's own coordinate
// system. The renderer keeps their union, rounded out to whole pixels. displayIfNeeded() redraws
// exactly that region, clipped to it, onto the backing surface and forgets it; with nothing
// damaged it draws nothing at all. needsDisplay() lets a driver (the run loop's display step, the
// snapshot tool, a desktop window) ask whether a frame is due.
//
// Drawing. The tree is walked back to front with presentation values (running animations show
// where they are now): each view's coordinates are set up from its centre, transform and bounds
// (a bounds origin scrolls its content), hidden and fully transparent views are skipped with their
// subviews, a view that is not opaque is drawn with its subviews as one group, and each view paints
// its background, its own content (View::draw), its subviews and its border, clipped to its
// rounded bounds when its layer masks. Where nothing covers the window it shows black, as a phone's
// window does. A display leaves out what the root's occlusion pass finds wholly under opaque views
// (see Occlusion), brought up to date first; drawTree() draws everything.
//
// The renderer attaches itself to the root for its lifetime (one renderer per root: a newer one
// replaces an older one) and holds it weakly.
class Renderer {
public:
    // A view less opaque than this draws nothing: it could not change an 8-bit pixel.
    static constexpr double minimumVisibleAlpha = 1.0 / 512;

    explicit Renderer(const std::shared_ptr<View>& root);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    std::shared_ptr<View> root() const;

    // Damage, in window coordinates. The whole window is damaged until the first display and
    // whenever the window's size or the screen's scale changes.
    void setNeedsDisplay();
    void setNeedsDisplayInRect(gfx::Rect rect);
    bool needsDisplay() const;
    // The damaged region as rectangles of whole pixels, in points; empty when nothing is damaged.
    std::vector<gfx::Rect> damagedRects() const;

    // Redraws the damaged region onto the backing surface; answers whether it drew anything.
    bool displayIfNeeded();
    // Called once whenever damage appears after a display (or at once, if there is some): the
    // window asks the run loop's Display phase to display. None by default: the owner displays.
    void setDisplayRequest(std::function<void()> request);
    // The region the last display redrew (as damagedRects() was; empty when it drew nothing), for
    // a driver that copies only that to the screen.
    const std::vector<gfx::Rect>& lastDisplayedRects() const;

    // The backing surface as an image at the screen's scale; none before the first display.
    std::shared_ptr<gfx::Image> image() const;
    // The backing surface's own pixels, in the image's format (rows of stride bytes), for a
    // driver that copies what changed to the screen without copying the whole: valid until the
    // next display; null pixels before the first.
    struct Backing {
        const unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        int stride = 0;
        double scale = 1;
    };
    Backing backing() const;

    // Draws the whole tree as it shows now into any context, whose coordinates are the window's.
    static void drawTree(const View& root, GraphicsContext& context);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace ui
