#pragma once

#include "platform/ui/Responder.h"
#include "platform/ui/StatusBar.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class NavigationController;
class NavigationItem;
class Storyboard;
class View;

enum class AppearanceTransition { Appear, Disappear };

// Where a controller stands in showing its view.
enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

// How a presented screen covers the one that presents it: full screen takes the presenting
// screens off the window once it is up; over full screen leaves them beneath it (alerts).
enum class ModalPresentationStyle { FullScreen, OverFullScreen };

// How a presented screen comes and goes: up from the bottom edge, or by fading.
enum class ModalTransitionStyle { CoverVertical, CrossDissolve };

// One screen of the interface: it owns a view and answers for it.
//
// View. The view is made the first time someone asks for it (view()): loadView() makes it, from
// the storyboard scene's loader when there is one, else as a plain view the size of the screen,
// and viewDidLoad() runs once right after. Nothing else loads it, so a controller that is never
// shown never builds its views.
//
// Appearance. A controller is disappeared, appearing, appeared or disappearing. A transition
// begins (viewWillAppear / viewWillDisappear) and later ends (viewDidAppear / viewDidDisappear),
// and the controller passes both on to its children whose views lie inside its own, after it has
// heard them itself. Containers (the navigation controller, presentations) begin and end the
// transitions of the screens they move, with the animated flag of the move; a view that simply
// enters or leaves a window (added to a window by its owner, or taken out) gets an unanimated
// transition of its own, begun just before the move and ended right after. So a screen hears
// each appearance once, whoever moved it, and appearing and disappearing always alternate.
//
// Children. A controller owns its children and a child knows its parent without owning it (the
// parent clears the link when it goes); a controller has one parent, so adding it to another
// parent first removes it from the old one, and a presented controller, which belongs to its
// presenter, cannot be added at all. Adding calls
// willMoveToParentViewController with the new parent; removing calls didMoveToParentViewController
// with none; the container calls the other two, as on the phone.
//
// Presentation. presentViewController_animated_completion covers the window with another screen.
// The presentation belongs to the outermost ancestor of the controller asked (the root of the
// window, or a presented screen): that one owns the presented screen until it is dismissed, and
// it and every controller inside it answer presentedViewController with it. Full-screen
// presentations take the presenting screens off the window once they are up, and those screens
// disappear and appear again around it; over-full-screen presentations (alerts) leave them be.
// A controller whose outermost ancestor is already presenting presents nothing more, and neither
// does one that is not in a window. A dismissal asked for while the presentation is still coming
// up runs when it is up.
//
// Both in presentations and in navigation the screen that goes away hears first, at the start and
// at the end of a move: the leaving screen's will-disappear, the arriving screen's will-appear,
// the leaving screen's did-disappear, the arriving screen's did-appear.
//
// Status bar. In the per-screen mode (the application's default) the screen on top decides
// whether the status bar shows (prefersStatusBarHidden) and its style; a screen whose answer
// changes asks for setNeedsStatusBarAppearanceUpdate(). Containers name the child that decides
// for them (childViewControllerForStatusBarHidden); the same child answers for the style, where
// the phone lets a navigation controller's bar decide the style.
//
// Where this differs from the phone: an unanimated presentation or dismissal is over when the
// call returns (the phone finishes it on a later turn of the run loop).
class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
public:
    // Builds a scene's view and connects its outlets when the view is first asked for.
    using ViewLoader = std::function<std::shared_ptr<View>(ViewController&)>;
    using Completion = std::function<void()>;

    // Presentations come and go over this long when animated, in seconds.
    static constexpr double presentationDuration = 0.3;

    ViewController();
    ~ViewController() override;

    // View.
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return m_view != nullptr; }
    void loadViewIfNeeded() { view(); }
    void setViewLoader(ViewLoader loader) { m_viewLoader = std::move(loader); }
    virtual void viewDidLoad();

    // Appearance.
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);
    AppearanceState appearanceState() const { return m_appearanceState; }
    // For containers that move their children's views themselves.
    void beginAppearanceTransition(AppearanceTransition transition, bool animated);
    void endAppearanceTransition();

    const std::optional<std::string>& title() const { return m_title; }
    // Also the navigation item's title, as on the phone.
    void setTitle(std::optional<std::string> title);
    // What the screen shows in the navigation bar while it is the top screen of a navigation
    // controller; made when first asked for, with the screen's title.
    const std::shared_ptr<NavigationItem>& navigationItem();
    // The storyboard the controller was made from; none for one made in code.
    std::shared_ptr<Storyboard> storyboard() const { return m_storyboard; }

    // Children.
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return m_children; }
    std::shared_ptr<ViewController> parentViewController() const;
    // A child already here stays where it is. A controller that is this one or one of its
    // ancestors, or one that is presented, fails a check (CORE_CHECK: an abort in debug and test
    // builds, a refusal with a message in release builds).
    void addChildViewController(std::shared_ptr<ViewController> child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent);
    virtual void didMoveToParentViewController(ViewController* parent);
    // Whether this controller is the given one or one of its ancestors.
    bool isAncestorOrSelf(const ViewController& controller) const;
    // The nearest navigation controller among the ancestors.
    std::shared_ptr<NavigationController> navigationController() const;

    // Presentation.
    void presentViewController_animated_completion(std::shared_ptr<ViewController> viewController,
                                                   bool animated, Completion completion = {});
    // Dismisses what this controller presents or, when it presents nothing, this controller
    // itself from the one that presented it.
    void dismissViewControllerAnimated_completion(bool animated, Completion completion = {});
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;
    ModalPresentationStyle modalPresentationStyle() const { return m_modalPresentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_modalPresentationStyle = style; }
    ModalTransitionStyle modalTransitionStyle() const { return m_modalTransitionStyle; }
    void setModalTransitionStyle(ModalTransitionStyle style) { m_modalTransitionStyle = style; }

    // Status bar.
    virtual bool prefersStatusBarHidden() const;
    virtual StatusBarStyle preferredStatusBarStyle() const;
    // The child that decides about the status bar in this controller's place; none: itself.
    virtual std::shared_ptr<ViewController> childViewControllerForStatusBarHidden() const;
    void setNeedsStatusBarAppearanceUpdate();

    virtual void didReceiveMemoryWarning();

    // A screen presented over others is modal: Escape goes no further down than it.
    bool accessibilityPerformEscape() override;

    // The view's superview: a controller comes between its view and the view's superview.
    std::shared_ptr<Responder> nextResponder() const override;
    void controlledViewWillMoveToWindow(View* newWindow) override;
    void controlledViewDidMoveToWindow() override;

protected:
    // Makes the view; an override sets it with setView().
    virtual void loadView();
    void setView(std::shared_ptr<View> view);

    // For containers: told once this controller has heard the start of its own transition and
    // before its children do, and once the children have heard its end.
    virtual void appearanceTransitionWillBegin(AppearanceTransition transition, bool animated);
    virtual void appearanceTransitionDidEnd(AppearanceTransition transition, bool animated);

private:
    friend class Storyboard;

    enum class PresentationPhase { None, Presenting, Presented, Dismissing };

    // What a presenting controller keeps about its presentation while it is on screen.
    struct Presentation {
        PresentationPhase phase = PresentationPhase::None;
        bool animated = false;
        // A full-screen presentation takes this controller's view off the window; where it was.
        bool coversPresenter = false;
        std::weak_ptr<View> coveredSuperview;
        std::size_t coveredIndex = 0;
        // A dismissal asked for while the presentation was coming up.
        std::function<void()> pendingDismissal;
    };

    // Children whose views lie inside this controller's view.
    std::vector<std::shared_ptr<ViewController>> childrenInView() const;
    std::shared_ptr<ViewController> outermostAncestor();
    const ViewController& outermost() const;
    void presentFromContext(std::shared_ptr<ViewController> viewController, bool animated,
                            Completion completion);
    void finishPresenting(std::uint64_t serial, Completion completion);
    void dismissPresented(bool animated, Completion completion);
    void finishDismissing(std::uint64_t serial, Completion completion);

    std::shared_ptr<View> m_view;
    ViewLoader m_viewLoader;
    bool m_loadingView = false;
    AppearanceState m_appearanceState = AppearanceState::Disappeared;
    bool m_transitionAnimated = false;
    // The running transition was begun by the view entering or leaving a window.
    bool m_transitionFromWindow = false;
    std::optional<std::string> m_title;
    std::shared_ptr<NavigationItem> m_navigationItem;
    std::shared_ptr<Storyboard> m_storyboard;

    std::vector<std::shared_ptr<ViewController>> m_children;
    // Non-owning: the parent owns this controller and clears the pointer when it goes. (A plain
    // pointer, so that a container can adopt its first children in its constructor.)
    ViewController* m_parent = nullptr;

    std::shared_ptr<ViewController> m_presented;
    std::weak_ptr<ViewController> m_presenting;
    Presentation m_presentation;
    std::uint64_t m_presentationSerial = 0;
    ModalPresentationStyle m_modalPresentationStyle = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle m_modalTransitionStyle = ModalTransitionStyle::CoverVertical;
};

} // namespace ui
