#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/AnimatableProperty.h"
#include "platform/ui/AnimationOptions.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Transform.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class GestureRecognizer;
class GraphicsContext;
class MotionEffect;
class Occlusion;
class OcclusionPass;
class Renderer;

// How a view fits content of another size (an image) into its bounds.
enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// A rectangle of the interface and the root of everything on screen.
//
// Geometry. A view stores its centre (in its superview's coordinates), its bounds (its own
// coordinate system: the origin is what its top-left corner shows, the size its extent) and a
// transform applied around the centre. The frame is derived from those three, so moving a view is
// changing its centre and resizing it is changing its bounds' size.
//
// Tree. Views are always held by std::shared_ptr: a view owns its subviews (back to front in
// subviews()) and knows its superview weakly. Whether a view is on screen is whether one of its
// ancestors (or the view itself) is a window; the window class answers isWindow(). Moving into
// or out of a window is announced to the whole subtree (willMoveToWindow/didMoveToWindow), and
// leaving a window cuts short the animations running in the subtree. The tree never has a cycle:
// adding a view to itself or to one of its descendants fails a check (CORE_CHECK: the process
// aborts in debug and test builds; a release build refuses the call with a message). The tree is
// touched on the main thread only, which is checked the same way. Functions that keep a view
// they are given take its std::shared_ptr by value, so passing an element of subviews() itself
// is safe.
//
// Model and presentation. Setters change the model value at once. Inside an animation block
// (View::animate) the animator also records the change and, until the animation ends, the
// presentation value (what the screen shows) moves from the old value to the new one with the
// run loop's clock. Hit testing, layout and conversions use model values, as on the phone.
//
// Layout. setNeedsLayout() marks a view and the way up to its tree's root (a window, or the top
// of a tree off screen), and asks the run loop's Layout phase for one pass over that root. The
// pass (or an explicit layoutIfNeeded()) calls layoutSubviews() on every marked view, top down,
// and walks down only where something is marked; views marked during the pass are laid out in
// the same pass. So however many views ask, each tree gets one pass per turn, after the
// animations of the turn and before drawing. A change of the bounds' size and adding a subview
// mark the view.
//
// Drawing. A renderer (Renderer, one per window) draws the tree back to front with presentation
// values, as the phone composites layers: for each view its background colour (rounded by the
// layer's corner radius), its own content (draw(), clipped to drawingBounds(), as a layer's
// backing store is), its subviews (clipped to the rounded bounds when the layer masks to them),
// drawOverSubviews(), then the layer's border. A view that is not opaque is drawn with its
// subviews as one group. Whatever changes what a view shows reports the area it covered and
// covers now to the window's renderer (damage), which redraws only that: setters of geometry,
// appearance and content, tree changes and animation ticks do it themselves; a subclass whose
// own drawing changes calls setNeedsDisplay().
class View : public Responder, public std::enable_shared_from_this<View> {
public:
    using AnimationCompletion = std::function<void(bool finished)>;

    explicit View(gfx::Rect frame = {});
    ~View() override;

    // Geometry (model values).
    gfx::Rect frame() const;
    // With a transform other than the identity the frame's size becomes the bounds' size as is;
    // set the bounds and centre directly to be exact.
    void setFrame(gfx::Rect frame);
    gfx::Rect bounds() const { return m_bounds; }
    void setBounds(gfx::Rect bounds);
    gfx::Point center() const { return m_center; }
    void setCenter(gfx::Point center);
    const Transform& transform() const { return m_transform; }
    void setTransform(const Transform& transform);

    // Appearance (model values).
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    bool isHidden() const { return m_hidden; }
    virtual void setHidden(bool hidden);
    // None draws nothing behind the content.
    std::optional<gfx::Color> backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::optional<gfx::Color> color);
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);
    Layer& layer() { return m_layer; }
    const Layer& layer() const { return m_layer; }
    // The layer's clipping.
    bool clipsToBounds() const { return m_layer.masksToBounds(); }
    void setClipsToBounds(bool clips) { m_layer.setMasksToBounds(clips); }

    // Drawing (see the class comment). The area of the view's own content is drawn again at the
    // window's next display; a view off screen has nothing to draw again.
    void setNeedsDisplay();
    void setNeedsDisplayInRect(gfx::Rect rect);
    // Paints the view's own content into rect, its presentation bounds, in its own coordinates.
    // A plain view has none (its background colour is the renderer's to paint).
    virtual void draw(GraphicsContext& context, gfx::Rect rect) const;
    // Paints over the subviews (a table's separators), in the same coordinates.
    virtual void drawOverSubviews(GraphicsContext& context, gfx::Rect rect) const;
    // Where draw() and drawOverSubviews() may paint, in the view's own coordinates: the
    // presentation bounds, unless the content spills over them (an image larger than its view).
    virtual gfx::Rect drawingBounds() const;

    // Occlusion (see Occlusion): whether the view's own content (its background and draw()) lies
    // wholly out of sight, outside the window, under a hidden or transparent view or under opaque
    // views drawn over it, as the window's last occlusion pass found. False until a pass has
    // looked at the view.
    bool isContentCovered() const;

    // What the screen shows now: the model value, or where a running animation has taken it.
    gfx::Rect presentationFrame() const;
    gfx::Rect presentationBounds() const;
    gfx::Point presentationCenter() const;
    double presentationAlpha() const;
    std::optional<gfx::Color> presentationBackgroundColor() const;
    Transform presentationTransform() const;
    AnimationValue presentationValue(AnimatableProperty property) const;

    // Identity.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    const std::string& accessibilityIdentifier() const { return m_accessibilityIdentifier; }
    void setAccessibilityIdentifier(std::string identifier) {
        m_accessibilityIdentifier = std::move(identifier);
    }
    // This view or the first descendant (depth first, back to front) with the tag.
    std::shared_ptr<View> viewWithTag(int tag);

    // Tree.
    std::shared_ptr<View> superview() const { return m_superview.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    // Adds on top of the other subviews; a subview already here moves to the top.
    void addSubview(std::shared_ptr<View> view);
    // index past the end adds on top.
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    // When the sibling is not a subview, the view is added on top.
    void insertSubviewAbove(std::shared_ptr<View> view, const View& sibling);
    void insertSubviewBelow(std::shared_ptr<View> view, const View& sibling);
    void bringSubviewToFront(const View& view);
    void sendSubviewToBack(const View& view);
    void removeFromSuperview();
    // True for the view itself too.
    bool isDescendantOfView(const View& view) const;
    // The window this view is in (itself when it is one); none while it is off screen.
    std::shared_ptr<View> window() const;
    virtual bool isWindow() const { return false; }

    // Tree hooks, called on the view that moves (superview) or on the whole moving subtree (window).
    virtual void willMoveToSuperview(View* newSuperview);
    virtual void didMoveToSuperview();
    virtual void willMoveToWindow(View* newWindow);
    virtual void didMoveToWindow();

    // Layout.
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    // Runs layoutSubviews() now on this view and its descendants that are marked.
    void layoutIfNeeded();
    virtual void layoutSubviews();
    // The size that best fits the content; a plain view answers its current size.
    virtual gfx::Size sizeThatFits(gfx::Size size) const;
    // Resizes to sizeThatFits(), keeping the frame's origin.
    void sizeToFit();

    // Coordinates (model values). A null view means the window's (the root view's) coordinates.
    gfx::Point convertPointToView(gfx::Point point, const View* view) const;
    gfx::Point convertPointFromView(gfx::Point point, const View* view) const;
    gfx::Rect convertRectToView(gfx::Rect rect, const View* view) const;
    gfx::Rect convertRectFromView(gfx::Rect rect, const View* view) const;

    // Touches. hitTest takes a point in this view's coordinates and answers the deepest view that
    // takes it: hidden, nearly transparent (alpha below 0.01), non-interactive views and views with
    // an animation that does not allow interaction take no touches, nor does anything inside them.
    virtual std::shared_ptr<View> hitTest(gfx::Point point);
    virtual bool pointInside(gfx::Point point) const;
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    std::shared_ptr<Responder> nextResponder() const override;
    // A view becomes its window's first responder in place of the current one, which resigns
    // first; off screen, or when it cannot, it does not. Leaving the window resigns it.
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isFirstResponder() const override;
    // The controller whose view this is: it comes between the view and its superview in the
    // responder chain.
    void setViewController(std::weak_ptr<Responder> controller) { m_viewController = std::move(controller); }
    std::shared_ptr<Responder> viewController() const { return m_viewController.lock(); }
    // Asked when a gesture recogniser seeing a touch that hit this view is about to recognise.
    virtual bool gestureRecognizerShouldBegin(const GestureRecognizer& recognizer) const;

    // Gesture recognisers, owned by the view.
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
        return m_gestureRecognizers;
    }

    // Motion effects (tilt), owned by the view, in the order added.
    void addMotionEffect(std::shared_ptr<MotionEffect> effect);
    void removeMotionEffect(const MotionEffect& effect);
    const std::vector<std::shared_ptr<MotionEffect>>& motionEffects() const { return m_motionEffects; }

    // Animation blocks, run by the main animator (Animator::main()). The changes made inside
    // `animations` animate; `completion` gets whether every one of them ran to its end.
    static void animate(double duration, const std::function<void()>& animations,
                        AnimationCompletion completion = {});
    static void animate(double duration, double delay, AnimationOptions options,
                        const std::function<void()>& animations, AnimationCompletion completion = {});
    static void animateWithSpring(double duration, double delay, double dampingRatio, double initialVelocity,
                                  AnimationOptions options, const std::function<void()>& animations,
                                  AnimationCompletion completion = {});
    static void performWithoutAnimation(const std::function<void()>& changes);
    bool hasRunningAnimations() const;

protected:
    // The window's occlusion pass found the view's own content going out of sight or coming back
    // into it (isContentCovered() tells which).
    virtual void contentCoverageDidChange();
    // Asks the window for an occlusion pass, unless the change (of this view, about to be made or
    // just made) cannot alter what is covered. View's own setters do it; a subclass calls it when
    // its drawingBounds() change.
    void invalidateOcclusion();

private:
    friend class Animator;
    friend class Layer;
    friend class Occlusion;
    friend class OcclusionPass;
    friend class Renderer;

    // Reports the area this view and its subviews cover, as drawn now, to the window's renderer.
    void damageExtent();
    // Reports a rectangle of this view's coordinates, as drawn now.
    void damageRect(gfx::Rect rect);
    // What this view and its subviews cover, in its own coordinates; none when nothing shows.
    std::optional<gfx::Rect> paintedExtent() const;
    // The renderer of the tree this view is in, when the view shows at all (nothing above it
    // hidden or fully transparent).
    Renderer* visibleRenderer() const;

    // Inserts at the index among the other subviews (the view itself left out), moving it from
    // wherever it is; checks that it makes no cycle.
    void place(std::shared_ptr<View> view, std::size_t index);
    void detachSubview(const View& view);
    // Places the view just below (offset 0) or just above (offset 1) the sibling.
    void insertSubviewNextTo(std::shared_ptr<View> view, const View& sibling, std::size_t offset);
    // Marks the way up from this view and asks for a pass over its root, unless one is asked for.
    void scheduleLayoutPass();
    // Lays out the tree under this root until nothing in it is marked.
    void runLayoutPass();
    std::ptrdiff_t indexOfSubview(const View& view) const;
    void setPresentationValue(AnimatableProperty property, std::optional<AnimationValue> value);
    AnimationValue modelValue(AnimatableProperty property) const;
    std::shared_ptr<View> windowUnder(View* superview) const;
    // Ends the window's first responder when it is this view or inside it (the subtree leaves).
    void resignFirstResponderInside(View* window);
    void notifyWillMoveToWindow(View* newWindow);
    void notifyDidMoveToWindow();
    // This view's coordinates to its superview's, and back.
    gfx::Point toSuperview(gfx::Point point) const;
    gfx::Point fromSuperview(gfx::Point point) const;
    gfx::Point toRoot(gfx::Point point) const;
    gfx::Point fromRoot(gfx::Point point) const;

    gfx::Point m_center;
    gfx::Rect m_bounds;
    Transform m_transform;
    double m_alpha = 1;
    bool m_hidden = false;
    std::optional<gfx::Color> m_backgroundColor;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    Layer m_layer{*this};
    std::array<std::optional<AnimationValue>, animatablePropertyCount> m_presentation;

    int m_tag = 0;
    std::string m_accessibilityIdentifier;
    bool m_userInteractionEnabled = true;
    bool m_needsLayout = false;
    // A view below this one is marked.
    bool m_subtreeNeedsLayout = false;
    // On a root: alive while its pass is asked for or running.
    std::weak_ptr<void> m_layoutPass;

    std::weak_ptr<View> m_superview;
    std::vector<std::shared_ptr<View>> m_subviews;
    std::weak_ptr<Responder> m_viewController;
    std::vector<std::shared_ptr<GestureRecognizer>> m_gestureRecognizers;
    std::vector<std::shared_ptr<MotionEffect>> m_motionEffects;
    // Set on the root of a tree that a renderer draws.
    Renderer* m_renderer = nullptr;
    // What the last occlusion pass found (Occlusion's bits), and on a watched root its occlusion.
    std::uint8_t m_coverage = 0;
    std::unique_ptr<Occlusion> m_occlusion;
};

} // namespace ui
