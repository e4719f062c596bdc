/*
 * Pushes and pops screens and animates the move between the shown screen and the stack's top. The
 * stack changes at once. showTopIfNeeded then starts a Transition toward the current top only when
 * none is running, and each finished move calls it again, so a burst of pushes and pops ends on
 * the final top. startTransition inserts the new view, calls the delegate and appearance
 * callbacks, and slides the views through placeForProgress. finishTransition, matched by serial,
 * removes the old view, ends the appearance calls and reports didShow. Popped screens are kept in
 * m_leaving until releaseLeftScreens runs.
 */
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationControllerDelegate.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

// How far the screen beneath drifts left while another slides over it, as a share of the width.
constexpr double parallax = 0.3;

} // namespace

void NavigationController::pushViewController_animated(std::shared_ptr<ViewController> viewController,
                                                       bool animated) {
    // Rejects null, a screen already on the stack, one presented by another controller, and this
    // controller or any of its ancestors.
    if (!viewController || isOnStack(*viewController) || viewController->presentingViewController() ||
        viewController->isAncestorOrSelf(*this))
        return;
    // A swipe in progress is snapped back before the stack changes.
    if (m_transition && m_transition->interactive)
        cancelInteractivePopNow();
    // A screen pushed again before it has left takes its place on the stack once more.
    std::erase(m_leaving, viewController);
    m_stack.push_back(viewController);
    addChildViewController(viewController);
    viewController->didMoveToParentViewController(this);
    showTopIfNeeded(animated);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    // The root screen is never popped. With one screen or none, the result is null.
    if (m_stack.size() <= 1)
        return nullptr;
    if (m_transition && m_transition->interactive)
        cancelInteractivePopNow();
    auto popped = m_stack.back();
    m_stack.pop_back();
    popped->willMoveToParentViewController(nullptr);
    m_leaving.push_back(popped);
    showTopIfNeeded(animated);
    // Runs after showTopIfNeeded has had the chance to start a move away from the popped screen.
    releaseLeftScreens();
    return popped;
}

bool NavigationController::accessibilityPerformEscape() {
    // Escape pops when there is a screen to go back to. Otherwise the base class handles it.
    if (m_stack.size() > 1 && popViewControllerAnimated(true))
        return true;
    return ViewController::accessibilityPerformEscape();
}

void NavigationController::showTopIfNeeded(bool animated) {
    // Stored so that a move deferred until later uses the last requested animation flag.
    m_pendingAnimated = animated;
    if (!isViewLoaded()) {
        releaseLeftScreens();
        return;
    }
    switch (appearanceState()) {
    case AppearanceState::Disappeared:
        // Off screen: the top takes its place (and loads) when the navigation controller appears.
        releaseLeftScreens();
        return;
    case AppearanceState::Appearing:
    case AppearanceState::Disappearing:
        // Settled when this controller's own transition ends or it next appears.
        return;
    case AppearanceState::Appeared:
        break;
    }
    // A move is already running, so nothing starts here. finishTransition calls this again.
    if (m_transition)
        return; // follows when the running move has ended
    auto top = topViewController();
    // Nothing to move when the stack is empty or its top is already shown, for example after a
    // push followed by a pop before any move began.
    if (!top || top == m_shown) {
        releaseLeftScreens();
        return;
    }
    // The shown screen still on the stack lies beneath the new top: a push; otherwise a pop.
    Direction direction = m_shown && isOnStack(*m_shown) ? Direction::Push : Direction::Pop;
    startTransition(top, direction, animated);
}

void NavigationController::placeForProgress(const Transition& transition, double progress) {
    // Worked example at width 320 and progress 0.5. On a push, the incoming centre sits 160 right
    // of the middle and the outgoing one 48 left. On a pop, the outgoing screen is 160 right and
    // the one beneath 48 left.
    gfx::Rect bounds = contentFrame();
    double width = bounds.width();
    auto place = [&](const std::shared_ptr<ViewController>& controller, double offset) {
        // Screens whose views are not loaded are not moved.
        if (controller && controller->isViewLoaded())
            controller->view()->setCenter({bounds.midX() + offset, bounds.midY()});
    };
    if (transition.direction == Direction::Push) {
        place(transition.to, width * (1 - progress));
        place(transition.from, -parallax * width * progress);
    } else {
        place(transition.from, width * progress);
        place(transition.to, -parallax * width * (1 - progress));
    }
    m_navigationBar->setItemTransitionProgress(progress);
}

void NavigationController::startTransition(std::shared_ptr<ViewController> to, Direction direction,
                                           bool animated) {
    // The strong reference keeps the controller alive through the callbacks below, and the weak
    // reference taken from it feeds the animation completion.
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    std::uint64_t serial = m_nextSerial++;
    // The move is not interactive. Only a swipe starts a pop that is.
    m_transition = Transition{m_shown, to, direction, animated, false, serial};
    auto from = m_shown;
    const auto& content = view();
    const auto& toView = to->view();

    if (auto delegate = this->delegate())
        delegate->navigationController_willShowViewController_animated(*this, *to, animated);
    if (from)
        from->beginAppearanceTransition(AppearanceTransition::Disappear, animated);
    to->beginAppearanceTransition(AppearanceTransition::Appear, animated);
    // The callbacks may have ended this move or started another one. In that case it is abandoned.
    if (!m_transition || m_transition->serial != serial)
        return;

    View::performWithoutAnimation([&] {
        toView->setFrame(content->bounds());
        bool fromShown = from && from->isViewLoaded() && from->view()->superview() == content;
        // A push goes above the shown view and a pop below it. With no shown view, the new one
        // goes below the bar, so the bar stays on top.
        if (fromShown && direction == Direction::Push)
            content->insertSubviewAbove(toView, *from->view());
        else if (fromShown)
            content->insertSubviewBelow(toView, *from->view());
        else
            content->insertSubviewBelow(toView, *m_navigationBar);
        m_navigationBar->beginItemTransition(to->navigationItem());
        // Only an animated move needs the start position. An unanimated one is finished below
        // straight away.
        if (animated)
            placeForProgress(*m_transition, 0);
    });
    if (!animated) {
        finishTransition(serial);
        return;
    }
    std::weak_ptr<NavigationController> weak = self;
    // Copied because the animation block uses it, while m_transition may change before the block
    // runs.
    Transition transition = *m_transition;
    View::animate(
        transitionDuration, 0, AnimationOptions::CurveEaseInOut, [&] { placeForProgress(transition, 1); },
        [weak, serial](bool) {
            if (auto navigation = weak.lock())
                navigation->finishTransition(serial);
        });
}

void NavigationController::finishTransition(std::uint64_t serial) {
    // Ignores a completion whose move has been superseded or already finished.
    if (!m_transition || m_transition->serial != serial)
        return;
    auto self = shared_from_this();
    Transition transition = *m_transition;
    const auto& content = view();
    View::performWithoutAnimation([&] {
        // Frames are reset from the offset centres. The old view leaves the content view only if
        // it is still there.
        transition.to->view()->setFrame(content->bounds());
        if (transition.from && transition.from->isViewLoaded()) {
            const auto& fromView = transition.from->view();
            if (fromView->superview() == content)
                fromView->removeFromSuperview();
            fromView->setFrame(content->bounds());
        }
        m_navigationBar->endItemTransition(NavigationBar::ItemTransitionEnd::Completed);
    });
    // Set before the appearance calls end, so that any push made in those callbacks is measured
    // against the new screen.
    m_shown = transition.to;
    if (transition.from)
        transition.from->endAppearanceTransition();
    transition.to->endAppearanceTransition();
    m_reportedShown = transition.to;
    if (auto delegate = this->delegate())
        delegate->navigationController_didShowViewController_animated(*this, *transition.to,
                                                                      transition.animated);
    // Cleared only now, so that a push from any of the callbacks above follows this move rather
    // than overtaking it.
    m_transition.reset();
    releaseLeftScreens();
    // The new top screen may want a different status bar, so the application is asked to update
    // it.
    Application::sharedApplication().updateStatusBarAppearance();
    // Starts any move requested while this one ran, using the last animation flag.
    showTopIfNeeded(m_pendingAnimated);
}

} // namespace ui
