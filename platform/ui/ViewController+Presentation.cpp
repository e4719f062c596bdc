/*
 * Presents a controller over the window and takes it away again. A request goes to the outermost
 * ancestor, which becomes the presenter: presentFromContext links the two controllers, starts the
 * appearance transitions, adds the presented view to the window and animates it in, and
 * finishPresenting settles everything. dismissPresented and finishDismissing reverse these steps,
 * putting a covered presenter view back where it was. Each start bumps m_presentationSerial, and a
 * finish step acts only when the serial and phase still match, so a late animation completion
 * cannot finish a newer move. A dismissal asked for during Presenting is stored and runs at the
 * end of finishPresenting.
 */
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <algorithm>

namespace ui {

namespace {

// Where a presented view sits while it is off screen: just below the window's bottom edge, or in
// place but transparent.
void placeOffScreen(View& view, ModalTransitionStyle style, gfx::Rect windowBounds) {
    // Because the frame equals the window bounds, moving the center down one window height puts
    // the top edge at the bottom of the window. Bounds of 400 by 800 move the center from (200,
    // 400) to (200, 1200), so the top lands at y 800.
    if (style == ModalTransitionStyle::CoverVertical)
        view.setCenter({windowBounds.midX(), windowBounds.midY() + windowBounds.height()});
    else
        view.setAlpha(0);
}

// Returns the view to the alpha it had before placeOffScreen set it to 0.
void placeOnScreen(View& view, ModalTransitionStyle style, gfx::Rect windowBounds, double alpha) {
    if (style == ModalTransitionStyle::CoverVertical)
        view.setCenter({windowBounds.midX(), windowBounds.midY()});
    else
        view.setAlpha(alpha);
}

} // namespace

// Follows the raw parent pointers all the way up, so it reaches the root even when a parent is not
// held by a shared_ptr.
const ViewController& ViewController::outermost() const {
    const ViewController* c = this;
    while (c->m_parent)
        c = c->m_parent;
    return *c;
}

// Every controller inside a presenter answers with the root's presented screen, not with its own
// field.
std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    return outermost().m_presented;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    return outermost().m_presenting.lock();
}

// Only a presented controller stops Escape. The window's search ends at the first view or
// controller that returns true.
bool ViewController::accessibilityPerformEscape() {
    return !m_presenting.expired();
}

void ViewController::presentViewController_animated_completion(std::shared_ptr<ViewController> viewController,
                                                               bool animated, Completion completion) {
    // A screen that is already on screen somewhere (presented, a child, this one or an ancestor)
    // cannot be presented as well.
    if (!viewController || viewController->m_presenting.lock() || viewController->m_parent ||
        viewController->isAncestorOrSelf(*this))
        return;
    // As on the phone, a screen off the window has nothing to present over.
    if (!m_view || !m_view->window())
        return;
    // The outermost ancestor owns the presentation, so a child asking to present does so for the
    // whole screen.
    outermostAncestor()->presentFromContext(std::move(viewController), animated, std::move(completion));
}

void ViewController::presentFromContext(std::shared_ptr<ViewController> viewController, bool animated,
                                        Completion completion) {
    // A second request while one is active is dropped, and its completion is not called.
    if (m_presented)
        return; // already presenting
    auto window = m_view ? m_view->window() : nullptr;
    if (!window)
        return;

    auto self = shared_from_this();
    m_presented = viewController;
    viewController->m_presenting = self;
    // Clears what an earlier presentation left behind, such as the covered superview and index.
    m_presentation = {};
    m_presentation.phase = PresentationPhase::Presenting;
    m_presentation.animated = animated;
    m_presentation.coversPresenter =
        viewController->m_modalPresentationStyle == ModalPresentationStyle::FullScreen;
    // This may load the presented view and run its viewDidLoad here.
    const auto& presentedView = viewController->view();
    gfx::Rect bounds = window->bounds();
    ModalTransitionStyle style = viewController->m_modalTransitionStyle;
    // Captured before a fade sets alpha to 0, so the animation returns to the view's own alpha and
    // not to 1.
    double alpha = presentedView->alpha();
    // The frame and start position are set with no animation, so only the move onto the screen
    // animates. Unanimated, the view simply stays in place with its alpha.
    View::performWithoutAnimation([&] {
        presentedView->setFrame(bounds);
        if (animated)
            placeOffScreen(*presentedView, style, bounds);
    });
    // The leaving screen hears first: the presenter's will-disappear, then the presented screen's
    // will-appear.
    if (m_presentation.coversPresenter)
        beginAppearanceTransition(AppearanceTransition::Disappear, animated);
    viewController->beginAppearanceTransition(AppearanceTransition::Appear, animated);
    // The view is added after its transition began. Because it is already Appearing,
    // controlledViewWillMoveToWindow starts no second transition.
    window->addSubview(presentedView);

    std::uint64_t serial = ++m_presentationSerial;
    if (!animated) {
        // Unanimated, the presentation is over before this call returns.
        finishPresenting(serial, std::move(completion));
        return;
    }
    // Weak, so a running animation does not keep the presenter alive. If the presenter is gone,
    // the completion is never called.
    std::weak_ptr<ViewController> weak = self;
    View::animate(
        presentationDuration, 0, AnimationOptions::CurveEaseOut,
        [&] { placeOnScreen(*presentedView, style, bounds, alpha); },
        [weak, serial, completion = std::move(completion)](bool) {
            if (auto presenter = weak.lock())
                presenter->finishPresenting(serial, completion);
        });
}

void ViewController::finishPresenting(std::uint64_t serial, Completion completion) {
    // Ignores a completion from an older move, and one arriving after a dismissal has already
    // begun.
    if (serial != m_presentationSerial || m_presentation.phase != PresentationPhase::Presenting)
        return;
    auto self = shared_from_this();
    auto presented = m_presented;
    m_presentation.phase = PresentationPhase::Presented;
    if (m_presentation.coversPresenter) {
        // Full screen: what lies beneath is off the window until the dismissal.
        if (auto coveredView = m_view; coveredView && coveredView->superview()) {
            auto superview = coveredView->superview();
            const auto& siblings = superview->subviews();
            for (std::size_t i = 0; i < siblings.size(); ++i) {
                if (siblings[i] == coveredView)
                    m_presentation.coveredIndex = i;
            }
            m_presentation.coveredSuperview = superview;
            // Removing the view while the presenter is Disappearing starts no window-driven
            // transition.
            coveredView->removeFromSuperview();
        }
        // The presenter's did-disappear comes before the presented screen's did-appear.
        endAppearanceTransition();
    }
    presented->endAppearanceTransition();
    Application::sharedApplication().updateStatusBarAppearance();
    if (completion)
        completion();
    // A dismissal queued during Presenting runs only after the caller's completion.
    if (auto pending = std::move(m_presentation.pendingDismissal)) {
        // Leaves the field definitely empty, since a moved-from std::function has an unspecified
        // state.
        m_presentation.pendingDismissal = nullptr;
        pending();
    }
}

// If the outermost ancestor presents something, that is dismissed. Otherwise, if it is itself
// presented, its presenter takes it away. A child inside a presented screen therefore dismisses
// that screen.
void ViewController::dismissViewControllerAnimated_completion(bool animated, Completion completion) {
    auto context = outermostAncestor();
    if (context->m_presented) {
        context->dismissPresented(animated, std::move(completion));
        return;
    }
    if (auto presenting = context->m_presenting.lock()) {
        presenting->dismissPresented(animated, std::move(completion));
        return;
    }
    // Nothing to dismiss: the caller still hears that it is done.
    if (completion)
        completion();
}

void ViewController::dismissPresented(bool animated, Completion completion) {
    switch (m_presentation.phase) {
    // With nothing presented, or a dismissal already running, the request is dropped without
    // calling its completion.
    case PresentationPhase::None:
    case PresentationPhase::Dismissing:
        return;
    case PresentationPhase::Presenting: {
        std::weak_ptr<ViewController> weak = weak_from_this();
        // Replaces any dismissal stored earlier, so only the last request made during Presenting
        // runs.
        m_presentation.pendingDismissal = [weak, animated, completion = std::move(completion)] {
            if (auto presenter = weak.lock())
                presenter->dismissPresented(animated, completion);
        };
        return;
    }
    case PresentationPhase::Presented:
        break;
    }
    auto self = shared_from_this();
    auto presented = m_presented;
    // What the presented screen presents in turn leaves with it, at once.
    if (presented->m_presented)
        presented->dismissPresented(false, {});

    m_presentation.phase = PresentationPhase::Dismissing;
    m_presentation.animated = animated;
    const auto& presentedView = presented->view();
    // The presented screen's will-disappear comes before the presenter's will-appear.
    presented->beginAppearanceTransition(AppearanceTransition::Disappear, animated);
    if (m_presentation.coversPresenter) {
        beginAppearanceTransition(AppearanceTransition::Appear, animated);
        auto superview = m_presentation.coveredSuperview.lock();
        if (!superview)
            superview = presentedView->superview();
        if (superview) {
            // Back where it was, and beneath the presented screen in any case.
            std::size_t index = m_presentation.coveredIndex;
            const auto& siblings = superview->subviews();
            for (std::size_t i = 0; i < siblings.size(); ++i) {
                if (siblings[i] == presentedView)
                    index = std::min(index, i);
            }
            superview->insertSubview(m_view, index);
        }
    }

    // Dismissal shares the serial with presentation, so a presentation completion still pending is
    // ignored.
    std::uint64_t serial = ++m_presentationSerial;
    auto window = presentedView->window();
    // With no window there is nothing to animate, so the dismissal finishes at once.
    if (!animated || !window) {
        finishDismissing(serial, std::move(completion));
        return;
    }
    gfx::Rect bounds = window->bounds();
    ModalTransitionStyle style = presented->m_modalTransitionStyle;
    std::weak_ptr<ViewController> weak = self;
    double alpha = presentedView->alpha();
    View::animate(
        presentationDuration, 0, AnimationOptions::CurveEaseIn,
        [&] { placeOffScreen(*presentedView, style, bounds); },
        [weak, serial, alpha, presentedView, completion = std::move(completion)](bool) {
            // If the presenter is gone, neither the finish nor the alpha reset runs.
            if (auto presenter = weak.lock()) {
                presenter->finishDismissing(serial, completion);
                // Ready to be presented again as it was.
                View::performWithoutAnimation([&] { presentedView->setAlpha(alpha); });
            }
        });
}

void ViewController::finishDismissing(std::uint64_t serial, Completion completion) {
    // Acts only when the serial and phase still match the dismissal this call belongs to.
    if (serial != m_presentationSerial || m_presentation.phase != PresentationPhase::Dismissing)
        return;
    auto self = shared_from_this();
    auto presented = m_presented;
    // Read now because the reset below clears it.
    bool covered = m_presentation.coversPresenter;
    // The presented screen is Disappearing, so leaving the window starts no transition of its own.
    presented->view()->removeFromSuperview();
    // Cleared before anyone hears of the dismissal, so that a screen that appears again can
    // present at once.
    m_presented.reset();
    presented->m_presenting.reset();
    m_presentation = {};
    // The presented screen's did-disappear comes before the presenter's did-appear.
    presented->endAppearanceTransition();
    if (covered)
        endAppearanceTransition();
    Application::sharedApplication().updateStatusBarAppearance();
    if (completion)
        completion();
}

} // namespace ui
