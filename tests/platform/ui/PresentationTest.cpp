/*
 * Checks how a view controller presents and dismisses another inside a window: which controller
 * presents, the order of appearance callbacks, where the views go, the slide-up and cross-dissolve
 * animations, and which requests are refused or deferred. The fixture shows a NavigationController
 * rooted at the Main screen, lays a small overlay view above it and clears the shared CallbackLog,
 * so each test sees only its own callbacks. screen() makes a RecordingViewController logging into
 * that log, note() makes a completion that logs a word, and advance() moves the test clock through
 * presentationDuration.
 */
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/ui/ApplicationTestEnvironment.h"
#include "tests/fixtures/ui/RecordingViewController.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using testing_support::CallbackLog;
using testing_support::RecordingViewController;
using Lines = std::vector<std::string>;

namespace {

// A recording screen that runs a hook when it has appeared.
class AppearHook : public RecordingViewController {
public:
    using RecordingViewController::RecordingViewController;
    // Records the callback first and then runs the hook, so anything the hook logs comes after it.
    void viewDidAppear(bool animated) override {
        RecordingViewController::viewDidAppear(animated);
        if (onDidAppear)
            onDidAppear();
    }
    std::function<void()> onDidAppear;
};

// The suffix the recorded callbacks carry for animated transitions.
std::string suffix(bool animated) {
    return animated ? " animated" : "";
}

} // namespace

class PresentationTest : public testing_support::ApplicationTestEnvironment {
protected:
    PresentationTest() {
        window = showInWindow(navigation);
        window->addSubview(overlay);
        // Clears what showing the window logged, so each test starts with an empty log.
        calls->clear();
    }

    std::shared_ptr<RecordingViewController> screen(const std::string& name) {
        return RecordingViewController::make(name, calls);
    }

    // Makes a completion that appends what to the log when it runs.
    std::function<void()> note(const std::string& what) {
        return [calls = calls, what] { calls->push_back(what); };
    }

    CallbackLog calls = testing_support::makeCallbackLog();
    std::shared_ptr<AppearHook> main = std::make_shared<AppearHook>("Main", calls);
    std::shared_ptr<ui::NavigationController> navigation = std::make_shared<ui::NavigationController>(main);
    // Something laid over the screens in the window, as a panel is.
    std::shared_ptr<ui::View> overlay = std::make_shared<ui::View>(gfx::Rect{0, 0, 10, 10});
    std::shared_ptr<ui::Window> window;
};

TEST_F(PresentationTest, AFullScreenPresentationTakesThePresentingScreensOffAndBringsThemBack) {
    // Runs the same present-and-dismiss round twice, without and then with animation, with a fresh
    // Ad screen each time.
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "not animated");
        std::string a = suffix(animated);
        auto ad = screen("Ad");
        calls->clear();
        main->presentViewController_animated_completion(ad, animated, note("presented"));
        // Known at once, to the screen asked and to its outermost ancestor, which presents.
        EXPECT_EQ(main->presentedViewController(), ad);
        EXPECT_EQ(navigation->presentedViewController(), ad);
        // The presenter is the navigation controller, not Main which asked.
        EXPECT_EQ(ad->presentingViewController(), navigation);
        advance(ui::ViewController::presentationDuration);
        EXPECT_EQ(*calls, (Lines{"Ad viewDidLoad", "Main viewWillDisappear" + a, "Ad viewWillAppear" + a,
                                 "Main viewDidDisappear" + a, "Ad viewDidAppear" + a, "presented"}));
        // A full-screen presentation removes the presenting views from the window and puts the
        // presented view on top, filling the window.
        EXPECT_EQ(navigation->view()->window(), nullptr);
        EXPECT_EQ(window->subviews().back(), ad->view());
        EXPECT_EQ(ad->view()->frame(), window->bounds());

        calls->clear();
        ad->dismissViewControllerAnimated_completion(animated, note("dismissed"));
        advance(ui::ViewController::presentationDuration);
        EXPECT_EQ(*calls, (Lines{"Ad viewWillDisappear" + a, "Main viewWillAppear" + a,
                                 "Ad viewDidDisappear" + a, "Main viewDidAppear" + a, "dismissed"}));
        EXPECT_EQ(main->presentedViewController(), nullptr);
        EXPECT_EQ(ad->presentingViewController(), nullptr);
        EXPECT_EQ(ad->view()->window(), nullptr);
        // Back where it was: beneath what lay over it.
        EXPECT_EQ(window->subviews(), (std::vector<std::shared_ptr<ui::View>>{navigation->view(), overlay}));
    }
}

// The view starts just below the window, y equal to its height, and rises over
// presentationDuration; halfway it is in between with viewWillAppear the last call, and 1 ms past
// the end viewDidAppear has come.
TEST_F(PresentationTest, AnAnimatedPresentationComesUpFromTheBottomOverItsDuration) {
    auto ad = screen("Ad");
    main->presentViewController_animated_completion(ad, true);
    EXPECT_DOUBLE_EQ(ad->view()->presentationFrame().y(), window->bounds().height());
    advance(ui::ViewController::presentationDuration / 2);
    EXPECT_GT(ad->view()->presentationFrame().y(), 0);
    EXPECT_LT(ad->view()->presentationFrame().y(), window->bounds().height());
    EXPECT_EQ(calls->back(), "Ad viewWillAppear animated");
    advance(ui::ViewController::presentationDuration / 2 + 0.001);
    EXPECT_EQ(calls->back(), "Ad viewDidAppear animated");
}

TEST_F(PresentationTest, NothingMoreIsPresentedWhilePresentingOrFromOffTheWindow) {
    auto first = screen("First");
    auto second = screen("Second");
    main->presentViewController_animated_completion(first, true);
    // While First is still coming up, both further requests are ignored, so Second never loads and
    // its completion never runs.
    navigation->presentViewController_animated_completion(second, false, note("second"));
    main->presentViewController_animated_completion(second, false, note("second"));
    advance(1);
    EXPECT_EQ(navigation->presentedViewController(), first);
    EXPECT_FALSE(second->isViewLoaded());
    // A presented screen belongs to its presenter: it cannot become a child as well.
    EXPECT_DEBUG_DEATH(main->addChildViewController(first),
                       "check failed: a presented view controller cannot become a child");
    EXPECT_EQ(first->parentViewController(), nullptr);

    // A screen whose view is off the window presents nothing.
    auto offWindow = screen("Off");
    offWindow->presentViewController_animated_completion(second, false, note("second"));
    // Neither can a child be presented.
    auto child = screen("Child");
    // Child is a child of Main, so First's request to present it is refused.
    main->addChildViewController(child);
    first->presentViewController_animated_completion(child, false, note("child"));
    EXPECT_EQ(first->presentedViewController(), nullptr);
    EXPECT_EQ(std::count(calls->begin(), calls->end(), "second") +
                  std::count(calls->begin(), calls->end(), "child"),
              0);

    // The presented screen may present in turn; dismissing the first takes both away.
    first->presentViewController_animated_completion(second, false);
    EXPECT_EQ(first->presentedViewController(), second);
    main->dismissViewControllerAnimated_completion(false);
    EXPECT_EQ(main->presentedViewController(), nullptr);
    EXPECT_EQ(second->view()->window(), nullptr);
    EXPECT_EQ(first->view()->window(), nullptr);
    EXPECT_EQ(main->appearanceState(), ui::AppearanceState::Appeared);
}

// A dismissal asked during the slide-up waits: after one duration the presentation has finished
// and the dismissal has begun, ending on Main viewWillAppear; after a second duration it
// completes.
TEST_F(PresentationTest, ADismissalAskedForWhileComingUpWaitsUntilItIsUp) {
    auto ad = screen("Ad");
    main->presentViewController_animated_completion(ad, true, note("presented"));
    main->dismissViewControllerAnimated_completion(true, note("dismissed"));
    advance(ui::ViewController::presentationDuration);
    EXPECT_EQ(calls->back(), "Main viewWillAppear animated");
    EXPECT_NE(std::find(calls->begin(), calls->end(), "presented"), calls->end());
    advance(ui::ViewController::presentationDuration);
    EXPECT_EQ(calls->back(), "dismissed");
    EXPECT_EQ(main->appearanceState(), ui::AppearanceState::Appeared);
}

// OverFullScreen keeps the presenting screens in the window, so Main gets no callbacks;
// CrossDissolve fades the sheet in from alpha 0 and leaves alpha back at 1 once it has gone.
TEST_F(PresentationTest, OverFullScreenLeavesThePresentingScreensAsTheyAre) {
    auto sheet = screen("Sheet");
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    sheet->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
    main->presentViewController_animated_completion(sheet, true);
    EXPECT_DOUBLE_EQ(sheet->view()->presentationAlpha(), 0);
    advance(ui::ViewController::presentationDuration);
    sheet->dismissViewControllerAnimated_completion(true);
    advance(ui::ViewController::presentationDuration);
    EXPECT_EQ(*calls,
              (Lines{"Sheet viewDidLoad", "Sheet viewWillAppear animated", "Sheet viewDidAppear animated",
                     "Sheet viewWillDisappear animated", "Sheet viewDidDisappear animated"}));
    EXPECT_EQ(navigation->view()->window(), window);
    EXPECT_DOUBLE_EQ(sheet->view()->alpha(), 1); // ready to come again
}

TEST_F(PresentationTest, AScreenThatAppearsAgainAfterADismissalCanPresentAtOnce) {
    auto first = screen("First");
    auto second = screen("Second");
    main->presentViewController_animated_completion(first, false);
    bool presentedWasCleared = false;
    bool once = true;
    // Runs on Main's first appearance after the dismissal: the presented slot is already cleared,
    // so a new presentation from inside viewDidAppear is accepted; once stops the hook presenting
    // again.
    main->onDidAppear = [&] {
        if (!std::exchange(once, false))
            return;
        presentedWasCleared = main->presentedViewController() == nullptr;
        main->presentViewController_animated_completion(second, true);
    };
    main->dismissViewControllerAnimated_completion(false);
    EXPECT_TRUE(presentedWasCleared);
    EXPECT_EQ(main->presentedViewController(), second);
    advance(ui::ViewController::presentationDuration);
    EXPECT_EQ(calls->back(), "Second viewDidAppear animated");
    // Second now covers Main, so Main ends disappeared.
    EXPECT_EQ(main->appearanceState(), ui::AppearanceState::Disappeared);
}

TEST_F(PresentationTest, DismissingWithNothingPresentedStillCompletes) {
    bool completed = false;
    // The completion runs at once, before any clock advance.
    main->dismissViewControllerAnimated_completion(true, [&] { completed = true; });
    EXPECT_TRUE(completed);
}
