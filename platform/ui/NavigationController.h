#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class GestureRecognizer;
class NavigationBar;
class NavigationControllerDelegate;
class ScreenEdgePanGestureRecognizer;

// A stack of screens of which the top one is shown, with a bar along the top.
//
// Stack and screens. The stack changes at once when a screen is pushed or popped (the pushed
// screen becomes a child, the popped one is returned); what is shown follows: the top screen's
// view fills the navigation controller's view, beneath the navigation bar. Screens below the top
// keep their views but are off the window.
//
// Moves. While the navigation controller is on screen (appeared), a push slides the new screen
// in from the right over transitionDuration while the old one drifts left; a pop is the mirror
// image; unanimated, the same happens at once. Each move runs in the phone's order: the delegate
// hears will-show, the leaving screen will-disappear, the arriving screen will-appear; at the end
// the leaving screen did-disappear, the arriving one did-appear, and the delegate did-show. A
// popped screen stops being a child once it has left.
//
// A push or pop made while a move is running changes the stack at once and its move follows when
// the running one has ended, going straight from the screen then shown to the new top (screens
// pushed and popped in between are never shown). While the navigation controller is off screen
// the stack changes without moves or callbacks; its top screen appears with it, and the delegate
// hears will-show and did-show for a top it has not been told of (the first showing of the root).
// Where this differs from the phone: an unanimated move is over when the push or pop returns (the
// phone finishes it on a later turn of the run loop).
//
// Bar. The navigation bar shows the navigation item of the screen shown, and moves from item to
// item with the screens: a cross-fade over an animated move, following the finger in a back
// swipe; at once otherwise.
//
// Back swipe. interactivePopGestureRecognizer, on the navigation controller's view, pops the top
// screen by following a finger from the left edge: released past half the width the pop
// completes, otherwise the screens slide back and the stack stays as it was (the two screens hear
// the reverse transitions, the delegate no did-show). Unlike the phone, only the distance counts,
// not the speed of a flick. The swipe does not begin with a single screen on the stack or while a
// move is running, whatever the recogniser's delegate answers. A push or pop while a finger is
// still dragging puts the screens back at once first.
class NavigationController : public ViewController {
public:
    // How long a screen takes to slide in or out, in seconds.
    static constexpr double transitionDuration = 0.35;

    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> rootViewController);
    ~NavigationController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return m_stack; }
    std::shared_ptr<ViewController> topViewController() const;
    // The top screen, or what it presents.
    std::shared_ptr<ViewController> visibleViewController() const;

    // A screen already on the stack, or none, is not pushed.
    virtual void pushViewController_animated(std::shared_ptr<ViewController> viewController, bool animated);
    // None when only the root is left.
    virtual std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    // Escape goes back one screen, animated, when there is one to go back to.
    bool accessibilityPerformEscape() override;

    std::shared_ptr<NavigationControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) {
        m_delegate = std::move(delegate);
    }

    // Both are made with the view.
    std::shared_ptr<NavigationBar> navigationBar();
    std::shared_ptr<GestureRecognizer> interactivePopGestureRecognizer();

    // Whether a move of screens is under way.
    bool isTransitioning() const { return m_transition.has_value(); }

    std::shared_ptr<ViewController> childViewControllerForStatusBarHidden() const override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void appearanceTransitionWillBegin(AppearanceTransition transition, bool animated) override;
    void appearanceTransitionDidEnd(AppearanceTransition transition, bool animated) override;

private:
    class ContentView;
    class PopGestureRecognizer;
    friend class ContentView;
    friend class PopGestureRecognizer;

    enum class Direction { Push, Pop };

    struct Transition {
        std::shared_ptr<ViewController> from;
        std::shared_ptr<ViewController> to;
        Direction direction = Direction::Push;
        bool animated = false;
        // A back swipe whose finger is still down.
        bool interactive = false;
        std::uint64_t serial = 0;
    };

    bool isOnScreen() const;
    bool isOnStack(const ViewController& controller) const;
    gfx::Rect contentFrame();
    // Puts the top screen's view in place without moves or callbacks (off screen).
    void installTopView();
    // Starts the move from the screen shown to the top when they differ and nothing is moving.
    void showTopIfNeeded(bool animated);
    void startTransition(std::shared_ptr<ViewController> to, Direction direction, bool animated);
    void finishTransition(std::uint64_t serial);
    // Drops the screens that have left the stack and are no longer shown or moving.
    void releaseLeftScreens();
    void placeForProgress(const Transition& transition, double progress);
    void layoutContent();

    // Back swipe.
    bool canBeginInteractivePop() const;
    void handlePopGesture(GestureRecognizer& recognizer);
    void beginInteractivePop();
    void updateInteractivePop(double progress);
    void endInteractivePop(bool complete);
    void cancelInteractivePopNow();
    void finishCancelledPop(std::uint64_t serial);
    double popProgress(GestureRecognizer& recognizer) const;

    std::vector<std::shared_ptr<ViewController>> m_stack;
    // Popped screens that are still shown or moving; they stop being children once they are not.
    std::vector<std::shared_ptr<ViewController>> m_leaving;
    std::shared_ptr<ViewController> m_shown;
    std::weak_ptr<ViewController> m_reportedShown;
    std::optional<Transition> m_transition;
    bool m_pendingAnimated = false;
    std::uint64_t m_nextSerial = 1;
    double m_interactiveProgress = 0;

    std::weak_ptr<NavigationControllerDelegate> m_delegate;
    std::shared_ptr<NavigationBar> m_navigationBar;
    std::shared_ptr<ScreenEdgePanGestureRecognizer> m_popGestureRecognizer;
};

} // namespace ui
