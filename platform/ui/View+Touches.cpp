/*
 * Decides which view takes a touch, keeps a window's first responder and attaches gesture
 * recognisers to views. hitTest answers the deepest view that takes the point, trying subviews
 * front to back. The first responder lives on the Window found by walking up from the view. A
 * recogniser sits in one view's list and points back to it weakly.
 */
#include "platform/ui/Animator.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

namespace {

// Views fainter than this are treated as invisible and let touches through, as on the phone.
constexpr double minimumTouchableAlpha = 0.01;

} // namespace

std::shared_ptr<View> View::hitTest(gfx::Point point) {
    if (m_hidden || !m_userInteractionEnabled || m_alpha < minimumTouchableAlpha)
        return nullptr;
    if (Animator::main().blocksUserInteraction(*this))
        return nullptr;
    if (!pointInside(point))
        return nullptr;
    // A copy, so a subclass's hitTest that changes this list cannot invalidate the loop.
    auto subviews = m_subviews;
    // The last subview is frontmost, so it gets the first chance: of two overlapping siblings, the
    // one drawn on top takes the touch.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (!(*it)->m_transform.isInvertible())
            continue; // collapsed to nothing on screen
        if (auto hit = (*it)->hitTest((*it)->fromSuperview(point)))
            return hit;
    }
    // No subview took the point, so this view does; this is null when no std::shared_ptr holds the
    // view.
    return weak_from_this().lock();
}

bool View::pointInside(gfx::Point point) const {
    return m_bounds.contains(point);
}

std::shared_ptr<Responder> View::nextResponder() const {
    if (auto controller = m_viewController.lock())
        return controller;
    return superview();
}

bool View::becomeFirstResponder() {
    if (isFirstResponder())
        return true;
    // Only a window keeps a first responder; a bare root view that calls itself one does not.
    auto window = std::dynamic_pointer_cast<Window>(this->window());
    if (!window || !canBecomeFirstResponder())
        return false;
    auto self = shared_from_this();
    if (auto current = window->firstResponder())
        current->resignFirstResponder();
    window->setFirstResponder(self);
    return true;
}

bool View::resignFirstResponder() {
    if (!isFirstResponder())
        return false;
    // The static cast holds because isFirstResponder() has just found a Window there.
    std::static_pointer_cast<Window>(window())->setFirstResponder({});
    return true;
}

bool View::isFirstResponder() const {
    auto window = std::dynamic_pointer_cast<Window>(this->window());
    return window && window->firstResponder().get() == this;
}

void View::resignFirstResponderInside(View* window) {
    auto* keeper = dynamic_cast<Window*>(window);
    if (!keeper)
        return;
    // While the first responder is still in the window it is leaving.
    if (auto first = keeper->firstResponder(); first && first->isDescendantOfView(*this))
        first->resignFirstResponder();
}

bool View::gestureRecognizerShouldBegin(const GestureRecognizer&) const {
    return true;
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    // Adding a recogniser to its own view does nothing. One on another view moves here, so a
    // recogniser is in one view's list at most.
    if (!recognizer || recognizer->view().get() == this)
        return;
    if (auto previous = recognizer->view())
        previous->removeGestureRecognizer(*recognizer);
    recognizer->m_view = weak_from_this();
    m_gestureRecognizers.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer& recognizer) {
    auto it = std::find_if(m_gestureRecognizers.begin(), m_gestureRecognizers.end(),
                           [&](auto& r) { return r.get() == &recognizer; });
    if (it == m_gestureRecognizers.end())
        return;
    // Held across the erase so the recogniser is still alive when its back pointer is cleared.
    auto removed = *it;
    m_gestureRecognizers.erase(it);
    removed->m_view.reset();
}

} // namespace ui
