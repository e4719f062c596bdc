/*
 * Drives each view controller through disappeared, appearing, appeared and disappearing.
 * beginAppearanceTransition moves a controller into a transition, calls its will-hook and its
 * container hook, and then passes the transition to the children whose views lie inside its own.
 * endAppearanceTransition settles the controller, calls its did-hook, ends the children, and only
 * then calls appearanceTransitionDidEnd. A view entering or leaving a window begins an unanimated
 * transition through controlledViewWillMoveToWindow and marks it in m_transitionFromWindow.
 * controlledViewDidMoveToWindow ends the transition only while that mark is still set, and a
 * container that begins its own transition in between clears the mark.
 */
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace ui {

void ViewController::viewWillAppear(bool) {}

void ViewController::viewDidAppear(bool) {}

void ViewController::viewWillDisappear(bool) {}

void ViewController::viewDidDisappear(bool) {}

void ViewController::appearanceTransitionWillBegin(AppearanceTransition, bool) {}

void ViewController::appearanceTransitionDidEnd(AppearanceTransition, bool) {}

// Collects into a fresh vector, so a hook that edits m_children does not disturb a loop over the
// result. A child that shares this controller's view, or whose view lies elsewhere, is left out.
std::vector<std::shared_ptr<ViewController>> ViewController::childrenInView() const {
    std::vector<std::shared_ptr<ViewController>> children;
    if (!m_view)
        return children;
    for (auto& child : m_children) {
        if (child->m_view && child->m_view != m_view && child->m_view->isDescendantOfView(*m_view))
            children.push_back(child);
    }
    return children;
}

void ViewController::beginAppearanceTransition(AppearanceTransition transition, bool animated) {
    bool appear = transition == AppearanceTransition::Appear;
    // A screen already on its way (or there) hears nothing twice.
    if (appear &&
        (m_appearanceState == AppearanceState::Appearing || m_appearanceState == AppearanceState::Appeared))
        return;
    // Only a repeat is dropped. A reversal is allowed: an Appearing controller asked to disappear
    // becomes Disappearing and hears viewWillDisappear.
    if (!appear && (m_appearanceState == AppearanceState::Disappearing ||
                    m_appearanceState == AppearanceState::Disappeared))
        return;
    auto self = shared_from_this(); // a callback may drop the last other reference
    m_appearanceState = appear ? AppearanceState::Appearing : AppearanceState::Disappearing;
    m_transitionAnimated = animated;
    // A transition begun here belongs to the caller, so a pending window move must not end it.
    // controlledViewWillMoveToWindow sets the flag again after calling this.
    m_transitionFromWindow = false;
    if (appear)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
    appearanceTransitionWillBegin(transition, animated);
    for (auto& child : childrenInView())
        child->beginAppearanceTransition(transition, animated);
}

void ViewController::endAppearanceTransition() {
    // A controller that is already settled has nothing to end, so a second call does nothing.
    AppearanceTransition transition;
    if (m_appearanceState == AppearanceState::Appearing)
        transition = AppearanceTransition::Appear;
    else if (m_appearanceState == AppearanceState::Disappearing)
        transition = AppearanceTransition::Disappear;
    else
        return;
    auto self = shared_from_this();
    // Uses the animated flag from the begin, because end takes none of its own.
    bool animated = m_transitionAnimated;
    m_transitionFromWindow = false;
    if (transition == AppearanceTransition::Appear) {
        m_appearanceState = AppearanceState::Appeared;
        viewDidAppear(animated);
    } else {
        m_appearanceState = AppearanceState::Disappeared;
        viewDidDisappear(animated);
    }
    // Children end after this controller's did-hook and before appearanceTransitionDidEnd,
    // matching the order of the begin.
    for (auto& child : childrenInView())
        child->endAppearanceTransition();
    appearanceTransitionDidEnd(transition, animated);
}

void ViewController::controlledViewWillMoveToWindow(View* newWindow) {
    // Only a screen that is settled moves by itself; one in a container's transition is the
    // container's to finish.
    if (newWindow && m_appearanceState == AppearanceState::Disappeared) {
        beginAppearanceTransition(AppearanceTransition::Appear, false);
        // Set after the begin, because beginAppearanceTransition clears this flag.
        m_transitionFromWindow = true;
    } else if (!newWindow && m_appearanceState == AppearanceState::Appeared) {
        beginAppearanceTransition(AppearanceTransition::Disappear, false);
        m_transitionFromWindow = true;
    }
}

void ViewController::controlledViewDidMoveToWindow() {
    // A move with no transition of its own ends nothing. For example, a presented view added while
    // it is Appearing is left for its presenter to end.
    if (!m_transitionFromWindow)
        return;
    m_transitionFromWindow = false;
    endAppearanceTransition();
}

} // namespace ui
