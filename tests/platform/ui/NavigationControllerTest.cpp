/*
 * Drives a navigation controller shown in a window and checks its stack, the lifecycle callbacks,
 * the delegate's messages, the slide animation, the bar's drawing and the interactive back swipe.
 * Screens and the delegate write to one shared log, so each expected list fixes how appearance
 * calls and delegate calls interleave. advance() moves the fixture's clock, and that is what
 * finishes animated moves. TouchDriver feeds touches through the window so that swipes reach the
 * edge-pan recognizer.
 */
#include "platform/ui/NavigationController.h"

#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationControllerDelegate.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/ui/ApplicationTestEnvironment.h"
#include "tests/fixtures/ui/PixelReader.h"
#include "tests/fixtures/ui/RecordingViewController.h"
#include "tests/fixtures/ui/TouchDriver.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using testing_support::CallbackLog;
using testing_support::RecordingViewController;
using Lines = std::vector<std::string>;
using State = ui::GestureRecognizer::State;

namespace {

// Falls back to "?" for any controller that is not a recording screen, so the delegate can name
// whatever it is told about.
std::string nameOf(ui::ViewController& controller) {
    auto recording = dynamic_cast<RecordingViewController*>(&controller);
    return recording ? recording->name() : "?";
}

// Writes what the navigation controller tells it to the screens' log.
class RecordingDelegate : public ui::NavigationControllerDelegate {
public:
    // Takes the same log as the screens, so delegate lines land between their lifecycle lines in
    // call order.
    explicit RecordingDelegate(CallbackLog log) : m_log(std::move(log)) {}
    void navigationController_willShowViewController_animated(ui::NavigationController&,
                                                              ui::ViewController& shown,
                                                              bool animated) override {
        // Produces lines such as "willShow B animated", the form the expected lists use.
        m_log->push_back("willShow " + nameOf(shown) + (animated ? " animated" : ""));
    }
    void navigationController_didShowViewController_animated(ui::NavigationController&,
                                                             ui::ViewController& shown,
                                                             bool animated) override {
        m_log->push_back("didShow " + nameOf(shown) + (animated ? " animated" : ""));
    }

private:
    CallbackLog m_log;
};

// A gesture delegate that vetoes every begin, used to check that the pop recognizer honours the
// veto.
class Refusing : public ui::GestureRecognizerDelegate {
public:
    std::optional<bool> gestureRecognizerShouldBegin(ui::GestureRecognizer&) override { return false; }
};

// " animated" when the move is.
std::string suffix(bool animated) {
    return animated ? " animated" : "";
}

} // namespace

class NavigationControllerTest : public testing_support::ApplicationTestEnvironment {
protected:
    // The delegate is set before the window shows the controller so the root's first appearance
    // reaches it. The log is then cleared so each test sees only its own calls.
    NavigationControllerTest() {
        navigation->setDelegate(delegate);
        window = showInWindow(navigation);
        calls->clear();
    }

    std::shared_ptr<RecordingViewController> screen(const std::string& name) {
        return RecordingViewController::make(name, calls);
    }

    // A finger that swipes from the left edge across the given share of the width.
    void swipeBack(double share) {
        testing_support::TouchDriver finger(*window);
        double width = window->bounds().width();
        // The touch goes down near the left edge, makes a short first move, then ends at 5 plus
        // the share of the width. With a share of 0.7 the finger travels 70% of the width from
        // where it began.
        finger.down({5, 300});
        finger.move({40, 300});
        finger.move({5 + share * width, 300});
        finger.up();
    }

    // The navigation controller's own view; a settled screen's frame must match its bounds.
    const std::shared_ptr<ui::View>& content() { return navigation->view(); }

    // Members initialize in declaration order. calls must come before root, which screen() builds
    // with it, and root must come before navigation, which takes it as its first screen.
    CallbackLog calls = testing_support::makeCallbackLog();
    std::shared_ptr<RecordingViewController> root = screen("A");
    std::shared_ptr<ui::NavigationController> navigation = std::make_shared<ui::NavigationController>(root);
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>(calls);
    std::shared_ptr<ui::Window> window;
};

TEST_F(NavigationControllerTest, TheRootAppearsWithTheNavigationControllerAndTheDelegateHearsOfIt) {
    auto log = testing_support::makeCallbackLog();
    auto first = RecordingViewController::make("A", log);
    auto other = std::make_shared<ui::NavigationController>(first);
    auto otherDelegate = std::make_shared<RecordingDelegate>(log);
    other->setDelegate(otherDelegate);
    EXPECT_TRUE(log->empty()); // nothing loads before it is shown
    // Showing the controller loads the root and sends willShow before the appearance calls and
    // didShow after them.
    auto otherWindow = showInWindow(other);
    EXPECT_EQ(*log,
              (Lines{"A viewDidLoad", "willShow A", "A viewWillAppear", "A viewDidAppear", "didShow A"}));
    // The root's view sits directly in the controller's view and fills the window.
    EXPECT_EQ(first->view()->superview(), other->view());
    EXPECT_EQ(first->view()->frame(), otherWindow->bounds());
}

TEST_F(NavigationControllerTest, PushAndPopRunInThePhonesOrderAnimatedOrNot) {
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "not animated");
        auto pushed = screen("B");
        // Cleared on each pass so the expected list covers only this push.
        calls->clear();
        navigation->pushViewController_animated(pushed, animated);
        // The stack changes at once, whatever the move.
        EXPECT_EQ(navigation->topViewController(), pushed);
        EXPECT_EQ(pushed->parentViewController(), navigation);
        // A full transition duration is enough for either kind of push to finish before the log is
        // checked.
        advance(ui::NavigationController::transitionDuration);
        std::string a = suffix(animated);
        // B loads first, and the delegate hears willShow before either screen. A's will-disappear
        // precedes B's will-appear, each did-disappear precedes the matching did-appear, and
        // didShow comes last.
        EXPECT_EQ(*calls,
                  (Lines{"B viewDidLoad", "willShow B" + a, "A viewWillDisappear" + a, "B viewWillAppear" + a,
                         "A viewDidDisappear" + a, "B viewDidAppear" + a, "didShow B" + a}));
        // Once the push ends, the covered screen's view leaves the hierarchy.
        EXPECT_EQ(root->view()->superview(), nullptr);
        EXPECT_EQ(pushed->view()->frame(), content()->bounds());

        calls->clear();
        // pop returns the controller it removed, and the stack shrinks before the move runs.
        EXPECT_EQ(navigation->popViewControllerAnimated(animated), pushed);
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
        advance(ui::NavigationController::transitionDuration);
        EXPECT_EQ(*calls, (Lines{"willShow A" + a, "B viewWillDisappear" + a, "A viewWillAppear" + a,
                                 "B viewDidDisappear" + a, "A viewDidAppear" + a, "didShow A" + a}));
        // A popped screen loses both its parent and its view's superview once the move is over.
        EXPECT_EQ(pushed->parentViewController(), nullptr);
        EXPECT_EQ(pushed->view()->superview(), nullptr);
        EXPECT_EQ(root->view()->frame(), content()->bounds());
    }
}

TEST_F(NavigationControllerTest, AnAnimatedPushSlidesTheScreenInOverTheTransitionDuration) {
    auto pushed = screen("B");
    navigation->pushViewController_animated(pushed, true);
    EXPECT_TRUE(navigation->isTransitioning());
    double width = content()->bounds().width();
    EXPECT_DOUBLE_EQ(pushed->view()->presentationFrame().x(), width); // starts off the right edge

    // Halfway through, the pushed view lies strictly between its start and its rest; no exact
    // curve is checked.
    advance(ui::NavigationController::transitionDuration / 2);
    double x = pushed->view()->presentationFrame().x();
    EXPECT_GT(x, 0);
    EXPECT_LT(x, width);
    EXPECT_LT(root->view()->presentationFrame().x(), 0); // the screen beneath drifts left
    // Mid-slide, the last call is still the will-appear; the did-calls wait for the end.
    EXPECT_EQ(calls->back(), "B viewWillAppear animated");

    // The extra 0.001 takes the clock past the end of the duration rather than exactly onto it.
    advance(ui::NavigationController::transitionDuration / 2 + 0.001);
    EXPECT_FALSE(navigation->isTransitioning());
    EXPECT_EQ(calls->back(), "didShow B animated");
    EXPECT_DOUBLE_EQ(pushed->view()->presentationFrame().x(), 0);
}

TEST_F(NavigationControllerTest, MovesAskedForDuringAMoveFollowItFromTheScreenThenShown) {
    auto b = screen("B");
    auto c = screen("C");
    auto d = screen("D");
    // This push arrives while B is still sliding, so it waits behind B's move.
    navigation->pushViewController_animated(b, true);
    navigation->pushViewController_animated(c, true);
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{root, b, c}));
    advance(ui::NavigationController::transitionDuration);
    EXPECT_EQ(calls->back(), "C viewWillAppear animated"); // C's move began as B's ended
    EXPECT_TRUE(navigation->isTransitioning());
    advance(ui::NavigationController::transitionDuration);
    EXPECT_EQ(calls->back(), "didShow C animated");

    // Pushed and popped before its turn: never shown, never loaded, no longer a child.
    auto e = screen("E");
    navigation->pushViewController_animated(d, true); // moves at once
    navigation->pushViewController_animated(e, true); // waits for D's move
    navigation->popViewControllerAnimated(true);
    navigation->popViewControllerAnimated(true);
    EXPECT_EQ(d->parentViewController(), navigation); // until its move is over
    // Three durations let D's slide and the moves queued after it finish. E, popped while still
    // waiting, ends with no parent and an unloaded view.
    advance(3 * ui::NavigationController::transitionDuration);
    EXPECT_FALSE(e->isViewLoaded());
    EXPECT_EQ(e->parentViewController(), nullptr);
    EXPECT_EQ(d->parentViewController(), nullptr);
    EXPECT_EQ(navigation->topViewController(), c);
    EXPECT_EQ(calls->back(), "didShow C animated");
    // Only the three screens left on the stack remain children.
    EXPECT_EQ(navigation->childViewControllers().size(), 3u);
}

TEST_F(NavigationControllerTest, PushesThatCannotBeAreRefused) {
    // A null screen, a screen already on the stack and the navigation controller itself are each
    // refused.
    navigation->pushViewController_animated(nullptr, false);
    navigation->pushViewController_animated(root, false);
    navigation->pushViewController_animated(navigation, false);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(navigation->popViewControllerAnimated(true), nullptr); // the root stays
    // The refused pushes and the refused pop send no callbacks at all.
    EXPECT_TRUE(calls->empty());
}

TEST_F(NavigationControllerTest, OffScreenTheStackChangesQuietlyAndItsTopAppearsWithTheNavigationController) {
    auto log = testing_support::makeCallbackLog();
    auto first = RecordingViewController::make("A", log);
    auto other = std::make_shared<ui::NavigationController>(first);
    auto otherDelegate = std::make_shared<RecordingDelegate>(log);
    other->setDelegate(otherDelegate);
    // Loading the view without showing it in a window leaves this controller off screen for the
    // moves below.
    other->view();
    auto second = RecordingViewController::make("B", log);
    auto third = RecordingViewController::make("C", log);
    other->pushViewController_animated(second, true);
    other->pushViewController_animated(third, true);
    other->popViewControllerAnimated(true);
    log->clear();
    // Showing the controller loads and shows only B, the screen then on top, with no animation. C,
    // pushed and popped while off screen, ends with no parent.
    auto otherWindow = showInWindow(other);
    EXPECT_EQ(*log,
              (Lines{"B viewDidLoad", "willShow B", "B viewWillAppear", "B viewDidAppear", "didShow B"}));
    EXPECT_EQ(third->parentViewController(), nullptr);
    EXPECT_EQ(first->view()->superview(), nullptr);
}

TEST_F(NavigationControllerTest, TheBarKeepsItsBackgroundAndShadowImages) {
    auto bar = navigation->navigationBar();
    auto image = gfx::Image::fromPixels(1, 1, {0});
    // Background images are kept per bar metrics: setting Default leaves Compact empty, and
    // setting null clears the entry.
    bar->setBackgroundImage_forBarMetrics(image, ui::BarMetrics::Default);
    bar->setShadowImage(image);
    EXPECT_EQ(bar->backgroundImageForBarMetrics(ui::BarMetrics::Default), image);
    EXPECT_EQ(bar->backgroundImageForBarMetrics(ui::BarMetrics::Compact), nullptr);
    EXPECT_EQ(bar->shadowImage(), image);
    bar->setBackgroundImage_forBarMetrics(nullptr, ui::BarMetrics::Default);
    EXPECT_EQ(bar->backgroundImageForBarMetrics(ui::BarMetrics::Default), nullptr);
    // The bar is the last subview of the content view, so it draws over the screens.
    EXPECT_EQ(bar->superview(), content()); // over the screens
    EXPECT_EQ(content()->subviews().back(), bar);
}

TEST_F(NavigationControllerTest, TheBarIsDrawnBehindTheStatusBarWithItsShadowBeneath) {
    const gfx::Color white = gfx::Color::whiteColor();
    root->view()->setBackgroundColor(white);
    window->displayIfNeeded();
    testing_support::PixelReader standard(window->renderer().image());
    // With no images set, the default bar colour covers the status bar area and the bar down to y
    // 64. A darker hairline sits at 64.25, and the root's white shows from y 65.
    EXPECT_TRUE(standard.shows({100, 10}, gfx::Color::white(0.97))); // behind the status bar
    EXPECT_TRUE(standard.shows({100, 63}, gfx::Color::white(0.97)));
    EXPECT_TRUE(standard.shows({100, 64.25}, gfx::Color::white(0.7))); // the hairline
    EXPECT_TRUE(standard.shows({100, 65}, white));

    auto bar = navigation->navigationBar();
    bar->setBackgroundImage_forBarMetrics(gfx::Image::fromPixels(1, 1, {0xffff0000u}),
                                          ui::BarMetrics::Default);
    // A shadow image takes the hairline's place below the bar, as the samples at 65.5 and 66.5
    // show.
    bar->setShadowImage(gfx::Image::fromPixels(1, 4, std::vector<std::uint32_t>(4, 0xff0000ffu), 2));
    window->displayIfNeeded();
    testing_support::PixelReader custom(window->renderer().image());
    EXPECT_TRUE(custom.shows({100, 10}, gfx::Color::rgba(1, 0, 0)));
    EXPECT_TRUE(custom.shows({100, 65.5}, gfx::Color::rgba(0, 0, 1)));
    EXPECT_TRUE(custom.shows({100, 66.5}, white));

    // An empty or a transparent image shows what is beneath, and no line.
    for (auto clear : {gfx::Image::empty(), gfx::Image::fromPixels(1, 1, {0})}) {
        bar->setBackgroundImage_forBarMetrics(clear, ui::BarMetrics::Default);
        bar->setShadowImage(clear);
        window->displayIfNeeded();
        // hasInk looks for pixels unlike white over the top 100 rows of the window.
        EXPECT_FALSE(
            testing_support::PixelReader(window->renderer().image()).hasInk({0, 0, 375, 100}, white, 4));
    }
}

// The bar's tint lies under its background image, up behind the status bar.
TEST_F(NavigationControllerTest, ABarTintShowsThroughAnEmptyBackgroundImage) {
    // A bare bar placed 20 points down in a small view, apart from any navigation controller. This
    // local root hides the fixture's member of the same name.
    auto root = std::make_shared<ui::View>(gfx::Rect{0, 0, 200, 100});
    auto bar = std::make_shared<ui::NavigationBar>(gfx::Rect{0, 20, 200, ui::NavigationBar::height});
    root->addSubview(bar);
    bar->setBackgroundImage_forBarMetrics(gfx::Image::empty(), ui::BarMetrics::Default);
    // Before any tint is set, the bar area over an empty image renders black.
    EXPECT_TRUE(testing_support::render(root).shows({100, 40}, gfx::Color::black()));
    bar->setBarTintColor(gfx::Color::rgb255(215, 249, 78));
    auto pixels = testing_support::render(root);
    EXPECT_TRUE(pixels.shows({100, 40}, gfx::Color::rgb255(215, 249, 78)));
    // y 5 lies above the bar's frame, which starts at 20, yet it shows the tint.
    EXPECT_TRUE(pixels.shows({100, 5}, gfx::Color::rgb255(215, 249, 78)));
}

TEST_F(NavigationControllerTest, ABackSwipePastHalfTheWidthPopsTheTopScreen) {
    auto pushed = screen("B");
    navigation->pushViewController_animated(pushed, false);
    calls->clear();
    swipeBack(0.7);
    EXPECT_EQ(navigation->topViewController(), root); // the pop is made on release
    // On release the pop begins animated: the delegate's willShow comes first, then the
    // will-calls. The did-calls come when the slide ends.
    EXPECT_EQ(*calls,
              (Lines{"willShow A animated", "B viewWillDisappear animated", "A viewWillAppear animated"}));
    advance(ui::NavigationController::transitionDuration);
    EXPECT_EQ(calls->back(), "didShow A animated");
    EXPECT_EQ(pushed->parentViewController(), nullptr);
    EXPECT_EQ(root->view()->frame(), content()->bounds());
}

TEST_F(NavigationControllerTest, ABackSwipeLetGoEarlyPutsTheScreensBack) {
    auto pushed = screen("B");
    navigation->pushViewController_animated(pushed, false);
    calls->clear();
    swipeBack(0.3);
    advance(ui::NavigationController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), pushed);
    // The undone pop reverses the will-calls it had sent, and only the did-calls of the restored
    // order follow. The delegate hears no didShow.
    EXPECT_EQ(*calls,
              (Lines{"willShow A animated", "B viewWillDisappear animated", "A viewWillAppear animated",
                     "A viewWillDisappear animated", "B viewWillAppear animated",
                     "A viewDidDisappear animated", "B viewDidAppear animated"}));
    EXPECT_EQ(root->view()->superview(), nullptr);
    EXPECT_EQ(pushed->view()->frame(), content()->bounds());
}

TEST_F(NavigationControllerTest, TheBackSwipeFollowsTheFingerAndADisabledRecogniserCancelsIt) {
    auto pushed = screen("B");
    navigation->pushViewController_animated(pushed, false);
    auto recognizer = navigation->interactivePopGestureRecognizer();
    testing_support::TouchDriver finger(*window);
    double width = window->bounds().width();
    finger.down({5, 300});
    finger.move({40, 300});
    finger.move({5 + width / 4, 300});
    EXPECT_EQ(recognizer->state(), State::Changed);
    // The view moves by the finger's travel: going from x 5 to 5 + width/4 puts B's left edge at
    // width/4.
    EXPECT_DOUBLE_EQ(pushed->view()->frame().x(), width / 4);

    // Disabling the recognizer mid-gesture cancels it, so the screens go back.
    recognizer->setEnabled(false);
    finger.move({5 + width * 0.9, 300}); // no longer followed
    finger.up();
    advance(ui::NavigationController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), pushed);
    EXPECT_EQ(pushed->view()->frame(), content()->bounds());
    EXPECT_EQ(calls->back(), "B viewDidAppear animated");
}

TEST_F(NavigationControllerTest, TheBackSwipeDoesNotBeginWhenThereIsNothingToGoBackToOrAMoveIsRunning) {
    auto recognizer = navigation->interactivePopGestureRecognizer();
    std::vector<State> seen;
    struct Watcher {
        std::vector<State>* seen;
        // Records the recognizer's state at each action, so an empty list shows the swipe never
        // began.
        void action(ui::GestureRecognizer& r) { seen->push_back(r.state()); }
    };
    auto watcher = std::make_shared<Watcher>(Watcher{&seen});
    recognizer->addTarget(watcher, &Watcher::action);

    swipeBack(0.8); // the root alone
    // advance(1) lets any move the swipe might have started run its course.
    advance(1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(navigation->topViewController(), root);

    // The stack is still usable, and a swipe during a push does not begin either.
    auto pushed = screen("B");
    // The push is animated so that the next swipe falls inside a running move.
    navigation->pushViewController_animated(pushed, true);
    swipeBack(0.8);
    EXPECT_TRUE(seen.empty());
    advance(ui::NavigationController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), pushed);

    // A delegate that says no keeps it from beginning as well.
    auto refusing = std::make_shared<Refusing>();
    // The refusing delegate stops the swipe even though there is a screen to go back to.
    recognizer->setDelegate(refusing);
    swipeBack(0.8);
    advance(1);
    EXPECT_EQ(navigation->topViewController(), pushed);
    // Clearing the delegate lets the same swipe pop B.
    recognizer->setDelegate({});
    swipeBack(0.8);
    advance(1);
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(NavigationControllerTest, APushWhileTheFingerIsDownPutsTheScreensBackFirst) {
    auto b = screen("B");
    auto c = screen("C");
    navigation->pushViewController_animated(b, false);
    testing_support::TouchDriver finger(*window);
    finger.down({5, 300});
    finger.move({40, 300});
    finger.move({200, 300});
    calls->clear();
    // Pushing while the finger is down first undoes the interactive pop (the four animated lines).
    // Then C's push runs without animation.
    navigation->pushViewController_animated(c, false);
    // Lifting the finger afterwards pops nothing, and the stack keeps all three screens.
    finger.up();
    advance(1);
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{root, b, c}));
    EXPECT_EQ(*calls, (Lines{"A viewWillDisappear animated", "B viewWillAppear animated",
                             "A viewDidDisappear animated", "B viewDidAppear animated", "C viewDidLoad",
                             "willShow C", "B viewWillDisappear", "C viewWillAppear", "B viewDidDisappear",
                             "C viewDidAppear", "didShow C"}));
}
