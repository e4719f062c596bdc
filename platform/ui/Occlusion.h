#pragma once

#include <cstdint>
#include <memory>

namespace ui {

class View;

// What of a window's views can be seen, so that what no one sees is neither drawn nor played.
//
// A pass walks the tree once, front to back (the reverse of drawing), with presentation values,
// keeping the region of the window that opaque views cover so far. For each view it notes three
// things: its own content (background and draw()) is covered when its drawing bounds lie wholly
// under that region once its subviews are added to it, outside the window or outside what its
// clipping ancestors show; its overlay (drawOverSubviews() and border) is covered when the same
// holds before its subviews; its whole subtree is covered when the overlay is and every subview's
// subtree is. Hidden and nearly transparent views are covered with everything in them. The
// renderer skips what is covered, and views that play something (ImageView) stop while their
// content is covered and go on when it is not.
//
// An opaque view is one whose background colour and presentation alpha are whole, under
// ancestors that are all fully opaque too (a translucent group shows what lies beneath it), with
// no rotation or skew on the way to the window and no rounded clipping around it; rounded corners
// of its own leave the corners out. Its area is rounded inwards to the screen's pixels and the
// areas it is tested against outwards, so that an antialiased edge never hides what shows
// through it.
//
// Cost. The pass runs only after something that could change its answers changed (View reports
// geometry, tree, alpha, hidden, colour, clipping and corner changes, presentation values
// included), at most once per turn, in the Display phase after the turn's layout, and only while
// something watches the window (a renderer, a playing image view). A change under a hidden or
// transparent view, or inside a clipping view that is wholly covered, cannot change anything and
// asks for no pass, so an animation under the guide costs no pass. A GIF stepping to its next
// frame changes no geometry and asks for none; an idle window asks for nothing at all.
class Occlusion {
public:
    // What a pass notes for each view.
    static constexpr std::uint8_t contentCovered = 1;
    static constexpr std::uint8_t overlayCovered = 2;
    static constexpr std::uint8_t subtreeCovered = 4;

    // The occlusion of the tree whose root is `root`, made on first use.
    static Occlusion& of(View& root);
    // Keeps passes coming for the root while the handle lives.
    static std::shared_ptr<void> watch(View& root);

    // The bits the last pass noted for the view (0 before any pass).
    static std::uint8_t coverage(const View& view);

    explicit Occlusion(View& root);
    Occlusion(const Occlusion&) = delete;
    Occlusion& operator=(const Occlusion&) = delete;

    // Something that could change what is covered has changed.
    void invalidate();
    bool isUpToDate() const { return m_upToDate; }
    // Runs a pass now when something changed since the last one (the renderer, before drawing).
    void updateIfNeeded();

private:
    void schedule();
    void update();

    View& m_root;
    bool m_upToDate = false;
    bool m_scheduled = false;
    std::size_t m_watchers = 0;
    // Outlives the occlusion: a pass asked for after the root has gone finds nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace ui
