/*
 * Drives the back swipe. The pan's horizontal translation over the content width becomes a
 * progress from 0 to 1, which moves both screens and cross-fades the bar items through
 * placeForProgress. Began starts a Transition marked interactive, Changed follows the finger, and
 * Ended completes the pop past half the width or slides back otherwise. Completing runs
 * finishTransition; going back runs finishCancelledPop, which takes out the revealed screen and
 * replays the appearance calls in reverse. Each asynchronous end carries the transition's serial,
 * so a completion that arrives after another transition has started does nothing.
 */
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationControllerDelegate.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace ui {

namespace {

// Released past this share of the width, a back swipe completes the pop.
constexpr double completionThreshold = 0.5;

} // namespace

bool NavigationController::canBeginInteractivePop() const {
    // A swipe starts only on screen, with no move running, at least two screens on the stack, the
    // shown screen on top and nothing presented.
    return isOnScreen() && !m_transition && m_stack.size() > 1 && m_shown == topViewController() &&
           !presentedViewController();
}

double NavigationController::popProgress(GestureRecognizer& recognizer) const {
    auto pan = dynamic_cast<ScreenEdgePanGestureRecognizer*>(&recognizer);
    auto content = pan ? pan->view() : nullptr;
    // A zero width would divide by zero, so it counts as no progress.
    if (!content || content->bounds().width() <= 0)
        return 0;
    // For example, a translation of 200 on a width of 320 gives 0.625. A leftward pan gives 0, and
    // a pan past the edge gives 1.
    return std::clamp(pan->translationInView(content.get()).x / content->bounds().width(), 0.0, 1.0);
}

void NavigationController::handlePopGesture(GestureRecognizer& recognizer) {
    // Read before the switch. Began only starts a pop, and the other states act only on a pop
    // already running interactively.
    bool interactive = m_transition && m_transition->interactive;
    switch (recognizer.state()) {
    case GestureRecognizer::State::Began:
        if (canBeginInteractivePop())
            beginInteractivePop();
        break;
    case GestureRecognizer::State::Changed:
        if (interactive)
            updateInteractivePop(popProgress(recognizer));
        break;
    case GestureRecognizer::State::Ended:
        // 0.625 completes the pop. Exactly 0.5 goes back.
        if (interactive)
            endInteractivePop(popProgress(recognizer) > completionThreshold);
        break;
    case GestureRecognizer::State::Cancelled:
    case GestureRecognizer::State::Failed:
        if (interactive)
            endInteractivePop(false);
        break;
    case GestureRecognizer::State::Possible:
        break;
    }
}

void NavigationController::beginInteractivePop() {
    // The strong reference keeps the controller alive through the delegate and appearance
    // callbacks below.
    auto self = shared_from_this();
    auto from = m_shown;
    auto to = m_stack[m_stack.size() - 2];
    std::uint64_t serial = m_nextSerial++;
    // The move is marked both animated and interactive. interactive is what lets the gesture's
    // later states act on it.
    m_transition = Transition{from, to, Direction::Pop, true, true, serial};
    m_interactiveProgress = 0;
    const auto& content = view();
    const auto& toView = to->view();
    if (auto delegate = this->delegate())
        delegate->navigationController_willShowViewController_animated(*this, *to, true);
    from->beginAppearanceTransition(AppearanceTransition::Disappear, true);
    to->beginAppearanceTransition(AppearanceTransition::Appear, true);
    // The callbacks above may have ended this move or started another one. In that case it is
    // abandoned.
    if (!m_transition || m_transition->serial != serial)
        return;
    View::performWithoutAnimation([&] {
        toView->setFrame(content->bounds());
        // The screen beneath is inserted under the top screen, so the top screen slides off to
        // reveal it.
        content->insertSubviewBelow(toView, *from->view());
        m_navigationBar->beginItemTransition(to->navigationItem());
        placeForProgress(*m_transition, 0);
    });
}

void NavigationController::updateInteractivePop(double progress) {
    m_interactiveProgress = progress;
    View::performWithoutAnimation([&] { placeForProgress(*m_transition, progress); });
}

void NavigationController::endInteractivePop(bool complete) {
    // Cleared first, so that later gesture states and pushes or pops during the closing animation
    // leave this move alone.
    m_transition->interactive = false;
    std::uint64_t serial = m_transition->serial;
    // The copy and the progress are taken now because the animation block uses them, while
    // m_transition may change before it finishes.
    Transition transition = *m_transition;
    double progress = m_interactiveProgress;
    std::weak_ptr<NavigationController> weak =
        std::static_pointer_cast<NavigationController>(shared_from_this());
    if (complete) {
        // The pop happens now; the screens slide the rest of the way.
        auto popped = m_stack.back();
        m_stack.pop_back();
        popped->willMoveToParentViewController(nullptr);
        m_leaving.push_back(popped);
        // Only the remaining distance is timed. At progress 0.625 the completion takes 0.375 of
        // transitionDuration, while going back from the same point takes 0.625 of it.
        View::animate(
            transitionDuration * (1 - progress), 0, AnimationOptions::CurveEaseOut,
            [&] { placeForProgress(transition, 1); },
            [weak, serial](bool) {
                if (auto navigation = weak.lock())
                    navigation->finishTransition(serial);
            });
    } else {
        View::animate(
            transitionDuration * progress, 0, AnimationOptions::CurveEaseOut,
            [&] { placeForProgress(transition, 0); },
            [weak, serial](bool) {
                if (auto navigation = weak.lock())
                    navigation->finishCancelledPop(serial);
            });
    }
}

// Used when a push or pop arrives mid-swipe: the screens snap back with no animation, and the
// cancel finishes at once.
void NavigationController::cancelInteractivePopNow() {
    if (!m_transition || !m_transition->interactive)
        return;
    m_transition->interactive = false;
    View::performWithoutAnimation([&] { placeForProgress(*m_transition, 0); });
    finishCancelledPop(m_transition->serial);
}

void NavigationController::finishCancelledPop(std::uint64_t serial) {
    // A stale or repeated completion does nothing.
    if (!m_transition || m_transition->serial != serial)
        return;
    auto self = shared_from_this();
    Transition transition = *m_transition;
    const auto& content = view();
    View::performWithoutAnimation([&] {
        const auto& toView = transition.to->view();
        // The revealed screen is removed only while it is still in the content view. Both frames
        // are reset from the offset centres.
        if (toView->superview() == content)
            toView->removeFromSuperview();
        toView->setFrame(content->bounds());
        transition.from->view()->setFrame(content->bounds());
        m_navigationBar->endItemTransition(NavigationBar::ItemTransitionEnd::Cancelled);
    });
    // The swipe is undone: the screens hear the way back, the leaving one first.
    transition.to->beginAppearanceTransition(AppearanceTransition::Disappear, true);
    transition.from->beginAppearanceTransition(AppearanceTransition::Appear, true);
    transition.to->endAppearanceTransition();
    transition.from->endAppearanceTransition();
    m_transition.reset();
    // Anything pushed or popped while the swipe ran is shown now, with the last animation flag
    // requested.
    showTopIfNeeded(m_pendingAnimated);
}

} // namespace ui
