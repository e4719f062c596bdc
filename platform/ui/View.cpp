/*
 * Keeps the view tree and a view's appearance. Appearance setters tell the animator first, then
 * report damage before and after the change, so both the old look and the new one are redrawn.
 * Every move goes through place() or removeFromSuperview(), which keep one order.
 * willMoveToSuperview comes first, then, when the window changes, a first responder inside resigns
 * and willMoveToWindow goes down the subtree. Next the list changes and damage is reported at the
 * old and new place. Animations stop if a window was left, then didMoveToWindow and
 * didMoveToSuperview run and layout is asked for.
 */
#include "platform/ui/View.h"

#include "platform/core/Check.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Animator.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/MotionEffect.h"
#include "platform/ui/Occlusion.h"

#include <algorithm>

namespace ui {

namespace {

constexpr const char* offMainThread = "views are used on the main thread only";

} // namespace

// The centre is the frame's centre in superview coordinates; the bounds start at origin 0,0 with
// the frame's size.
View::View(gfx::Rect frame) : m_center(frame.center()), m_bounds(0, 0, frame.width(), frame.height()) {}

View::~View() = default;

void View::setAlpha(double alpha) {
    // The animator hears of every call, before the equality test, with the old and the new value.
    Animator::main().propertyWillChange(*this, AnimatableProperty::Alpha, m_alpha, alpha);
    if (alpha == m_alpha)
        return;
    // Damage before and after the change: the area shown at the old alpha and the area shown at
    // the new one are both redrawn.
    damageExtent();
    m_alpha = alpha;
    damageExtent();
}

void View::setHidden(bool hidden) {
    if (hidden == m_hidden)
        return;
    damageExtent();
    m_hidden = hidden;
    damageExtent();
}

void View::setBackgroundColor(std::optional<gfx::Color> color) {
    // No colour animates as a clear one.
    Animator::main().propertyWillChange(*this, AnimatableProperty::BackgroundColor,
                                        m_backgroundColor.value_or(gfx::Color::clear()),
                                        color.value_or(gfx::Color::clear()));
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    setNeedsDisplay();
    // A new background colour can change what the view hides below it, so the window's occlusion
    // is looked at again.
    invalidateOcclusion();
}

std::shared_ptr<View> View::viewWithTag(int tag) {
    if (m_tag == tag)
        return weak_from_this().lock();
    for (auto& subview : m_subviews) {
        if (auto found = subview->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

// Tree

bool View::isDescendantOfView(const View& view) const {
    for (const View* v = this; v;) {
        if (v == &view)
            return true;
        auto parent = v->m_superview.lock();
        v = parent.get();
    }
    return false;
}

std::shared_ptr<View> View::window() const {
    // const_pointer_cast is needed because weak_from_this() in a const member yields a pointer to
    // const.
    auto v = std::const_pointer_cast<View>(weak_from_this().lock());
    while (v) {
        if (v->isWindow())
            return v;
        v = v->superview();
    }
    return nullptr;
}

// The window the view would be in under superview: itself when it is a window, and none with a
// null superview.
std::shared_ptr<View> View::windowUnder(View* superview) const {
    if (isWindow())
        return std::const_pointer_cast<View>(weak_from_this().lock());
    return superview ? superview->window() : nullptr;
}

std::ptrdiff_t View::indexOfSubview(const View& view) const {
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](auto& s) { return s.get() == &view; });
    return it == m_subviews.end() ? -1 : it - m_subviews.begin();
}

void View::detachSubview(const View& view) {
    auto index = indexOfSubview(view);
    if (index >= 0)
        m_subviews.erase(m_subviews.begin() + index);
}

// `view` is a copy of its own: the caller's reference may be an element of the very list this
// changes.
void View::place(std::shared_ptr<View> view, std::size_t index) {
    CORE_CHECK(core::RunLoop::isMainThread(), offMainThread);
    if (!view)
        return;
    if (!CORE_CHECK(!isDescendantOfView(*view), "a view cannot become its own ancestor"))
        return;
    if (!CORE_CHECK(!weak_from_this().expired(),
                    "a view takes subviews only while a std::shared_ptr holds it"))
        return;
    auto oldSuperview = view->superview();
    // Already a subview here: only the order changes, with no hooks and no layout. With [A,B,C],
    // place(A, 2) detaches A to give [B,C] and inserts at 2, giving [B,C,A]. A's index moved from
    // 0 to 2, so it is damaged. place(C, 5) gives [A,B,C] again and reports nothing.
    if (oldSuperview.get() == this) {
        auto before = indexOfSubview(*view);
        detachSubview(*view);
        m_subviews.insert(
            m_subviews.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_subviews.size())), view);
        if (indexOfSubview(*view) != before)
            view->damageExtent();
        return;
    }
    // Both windows are found before anything moves; the new one is where the view will be once it
    // is under this view.
    auto oldWindow = view->window();
    auto newWindow = view->windowUnder(this);
    bool windowChanges = oldWindow != newWindow;

    view->willMoveToSuperview(this);
    if (windowChanges) {
        view->resignFirstResponderInside(oldWindow.get());
        view->notifyWillMoveToWindow(newWindow.get());
    }
    if (oldSuperview) {
        // Damaged while still at its old place, since damageExtent() reports the area as drawn
        // now.
        view->damageExtent();
        oldSuperview->detachSubview(*view);
    }
    m_subviews.insert(m_subviews.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_subviews.size())),
                      view);
    view->m_superview = weak_from_this();
    view->damageExtent();
    // Animations stop only when a window is left, not when the view joins its first window.
    if (windowChanges && oldWindow)
        Animator::main().cancelAnimations(*view);
    if (windowChanges)
        view->notifyDidMoveToWindow();
    view->didMoveToSuperview();
    view->setNeedsLayout();
    // This view is marked too, as its subviews changed; each mark asks for one pass over its root.
    setNeedsLayout();
}

void View::addSubview(std::shared_ptr<View> view) {
    place(std::move(view), m_subviews.size());
}

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) {
    place(std::move(view), index);
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View& sibling) {
    insertSubviewNextTo(std::move(view), sibling, 1);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View& sibling) {
    insertSubviewNextTo(std::move(view), sibling, 0);
}

void View::insertSubviewNextTo(std::shared_ptr<View> view, const View& sibling, std::size_t offset) {
    if (!view || view.get() == &sibling)
        return;
    auto siblingIndex = indexOfSubview(sibling);
    if (siblingIndex < 0) {
        place(std::move(view), m_subviews.size());
        return;
    }
    auto own = indexOfSubview(*view);
    // When the view's own entry comes before the sibling, taking the view out moves the sibling
    // down one. With [V,A,B], insertSubviewAbove(V, B) turns siblingIndex 2 into 1, plus 1 gives
    // 2. place() then detaches V to give [A,B] and inserts at 2, giving [A,B,V].
    if (own >= 0 && own < siblingIndex)
        --siblingIndex;
    place(std::move(view), static_cast<std::size_t>(siblingIndex) + offset);
}

void View::bringSubviewToFront(const View& view) {
    auto index = indexOfSubview(view);
    if (index >= 0) {
        // Rotating moves the view to the end, where it is frontmost, and keeps the others in their
        // order.
        std::rotate(m_subviews.begin() + index, m_subviews.begin() + index + 1, m_subviews.end());
        m_subviews.back()->damageExtent();
    }
}

void View::sendSubviewToBack(const View& view) {
    auto index = indexOfSubview(view);
    if (index >= 0) {
        std::rotate(m_subviews.begin(), m_subviews.begin() + index, m_subviews.begin() + index + 1);
        m_subviews.front()->damageExtent();
    }
}

void View::removeFromSuperview() {
    CORE_CHECK(core::RunLoop::isMainThread(), offMainThread);
    auto parent = superview();
    if (!parent)
        return;
    // Keeps the view alive once the parent's list drops its std::shared_ptr.
    auto self = shared_from_this();
    auto oldWindow = window();
    // Without a superview the view is in a window only if it is one itself.
    auto newWindow = windowUnder(nullptr);
    bool windowChanges = oldWindow != newWindow;

    willMoveToSuperview(nullptr);
    if (windowChanges) {
        resignFirstResponderInside(oldWindow.get());
        notifyWillMoveToWindow(newWindow.get());
    }
    damageExtent();
    parent->detachSubview(*this);
    m_superview.reset();
    if (windowChanges) {
        Animator::main().cancelAnimations(*this);
        notifyDidMoveToWindow();
    }
    didMoveToSuperview();
    parent->setNeedsLayout();
    // Marks inside this subtree go with it: it is a tree of its own now.
    if (m_needsLayout || m_subtreeNeedsLayout)
        scheduleLayoutPass();
}

void View::notifyWillMoveToWindow(View* newWindow) {
    willMoveToWindow(newWindow);
    if (auto controller = m_viewController.lock())
        controller->controlledViewWillMoveToWindow(newWindow);
    // A copy, so a hook that changes the tree cannot invalidate the loop. The view and its
    // controller hear first, then the subviews, top down.
    auto subviews = m_subviews;
    for (auto& subview : subviews)
        subview->notifyWillMoveToWindow(newWindow);
}

void View::notifyDidMoveToWindow() {
    didMoveToWindow();
    if (auto controller = m_viewController.lock())
        controller->controlledViewDidMoveToWindow();
    auto subviews = m_subviews;
    for (auto& subview : subviews)
        subview->notifyDidMoveToWindow();
}

void View::willMoveToSuperview(View*) {}

void View::didMoveToSuperview() {}

void View::willMoveToWindow(View*) {}

void View::didMoveToWindow() {}

// Motion effects

void View::addMotionEffect(std::shared_ptr<MotionEffect> effect) {
    // Compared by pointer, so adding the same effect twice keeps one entry.
    if (!effect || std::find(m_motionEffects.begin(), m_motionEffects.end(), effect) != m_motionEffects.end())
        return;
    m_motionEffects.push_back(std::move(effect));
}

void View::removeMotionEffect(const MotionEffect& effect) {
    auto it = std::find_if(m_motionEffects.begin(), m_motionEffects.end(),
                           [&](auto& e) { return e.get() == &effect; });
    if (it != m_motionEffects.end())
        m_motionEffects.erase(it);
}

} // namespace ui
