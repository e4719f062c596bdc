/*
 * Checks a view controller's life inside a test application. The tests cover lazy view loading,
 * the parent and child tree with its guard against cycles, and lookup of the navigation controller
 * through ancestors. They also cover appearance callbacks, driven by views entering and leaving
 * the window or by explicit transitions, the status bar in its per-screen and application-wide
 * modes, and delivery of a memory warning. Recording controllers append lines such as "A
 * viewDidLoad" to a shared log. Each test clears earlier entries and then compares the log with
 * the expected order.
 */
#include "platform/core/MemoryCache.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/ui/ApplicationTestEnvironment.h"
#include "tests/fixtures/ui/RecordingViewController.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using testing_support::CallbackLog;
using testing_support::RecordingViewController;
using Lines = std::vector<std::string>;

namespace {

// Remembers the parents it was told of.
class ParentRecorder : public ui::ViewController {
public:
    void willMoveToParentViewController(ui::ViewController* parent) override {
        calls.push_back({"will", parent});
    }
    void didMoveToParentViewController(ui::ViewController* parent) override {
        calls.push_back({"did", parent});
    }
    // Pairs of "will" or "did" with the parent passed, in call order, compared whole against an
    // expected list.
    std::vector<std::pair<std::string, ui::ViewController*>> calls;
};

// Prefers a hidden status bar and light content. hidden can be flipped to test when the preference
// is read again.
class HidingStatusBar : public ui::ViewController {
public:
    bool prefersStatusBarHidden() const override { return hidden; }
    ui::StatusBarStyle preferredStatusBarStyle() const override { return ui::StatusBarStyle::LightContent; }
    bool hidden = true;
};

} // namespace

class ViewControllerTest : public testing_support::ApplicationTestEnvironment {
protected:
    // Shared by every recording controller made in a test, so one log shows the order across
    // controllers.
    CallbackLog calls = testing_support::makeCallbackLog();
};

TEST_F(ViewControllerTest, TheViewLoadsOnFirstUseOnlyFromTheLoaderOrAsAScreenSizedView) {
    auto plain = RecordingViewController::make("A", calls);
    // Making the controller loads nothing. The first view() call loads the view, and a second call
    // returns the same view without another viewDidLoad.
    EXPECT_FALSE(plain->isViewLoaded());
    EXPECT_TRUE(calls->empty());
    auto view = plain->view();
    EXPECT_EQ(plain->view(), view);
    EXPECT_EQ(*calls, Lines{"A viewDidLoad"});
    // Without a loader, the view is as large as the main screen's bounds.
    EXPECT_EQ(view->frame(), ui::Screen::main().bounds());
    EXPECT_EQ(view->nextResponder(), plain); // the controller sits in the responder chain

    auto scene = RecordingViewController::make("B", calls);
    auto built = std::make_shared<ui::View>(gfx::Rect{0, 0, 10, 10});
    int loads = 0;
    // The loader runs once, and the view it returns is kept for later calls.
    scene->setViewLoader([&](ui::ViewController&) {
        ++loads;
        return built;
    });
    EXPECT_EQ(scene->view(), built);
    scene->view();
    EXPECT_EQ(loads, 1);

    // A loader that builds nothing still leaves the screen with a view.
    auto empty = std::make_shared<ui::ViewController>();
    // A loader that returns null falls back to a default view.
    empty->setViewLoader([](ui::ViewController&) { return nullptr; });
    ASSERT_NE(empty->view(), nullptr);
}

TEST_F(ViewControllerTest, AControllerHasOneParentAndNeverBecomesItsOwnAncestor) {
    auto first = std::make_shared<ui::ViewController>();
    auto second = std::make_shared<ui::ViewController>();
    auto child = std::make_shared<ParentRecorder>();

    first->addChildViewController(child);
    first->addChildViewController(child); // already there: nothing changes
    EXPECT_EQ(first->childViewControllers().size(), 1u);
    // Adding the child to a second parent takes it out of the first.
    second->addChildViewController(child);
    EXPECT_TRUE(first->childViewControllers().empty());
    EXPECT_EQ(child->parentViewController(), second);
    child->removeFromParentViewController();
    EXPECT_EQ(child->parentViewController(), nullptr);
    // Adding sends only "will" with the new parent, and removal sends only "did" with null. The
    // duplicate add sends nothing. The move to second sends did(null) for leaving first, then
    // will(second). The final removal sends did(null).
    std::vector<std::pair<std::string, ui::ViewController*>> expected{
        {"will", first.get()}, {"did", nullptr}, {"will", second.get()}, {"did", nullptr}};
    EXPECT_EQ(child->calls, expected);

    // Cycles fail a check: the process ends in debug and test builds; a release build refuses.
    auto grandchild = std::make_shared<ui::ViewController>();
    first->addChildViewController(second);
    second->addChildViewController(grandchild);
    const char* cycle = "check failed: a view controller cannot become a child of itself";
    // The chain is first, second, grandchild, so making first a child of grandchild would close a
    // loop, as would making first its own child.
    EXPECT_DEBUG_DEATH(grandchild->addChildViewController(first), cycle);
    EXPECT_DEBUG_DEATH(first->addChildViewController(first), cycle);
    // Where the check only refuses, nothing changes: first keeps no parent and grandchild no
    // children.
    EXPECT_EQ(first->parentViewController(), nullptr);
    EXPECT_TRUE(grandchild->childViewControllers().empty());
}

TEST_F(ViewControllerTest, AChildPassedStraightFromAChildrenListMovesIntact) {
    auto first = std::make_shared<ui::ViewController>();
    auto second = std::make_shared<ui::ViewController>();
    std::vector<std::weak_ptr<ui::ViewController>> made;
    for (int i = 0; i < 3; ++i) {
        auto child = std::make_shared<ui::ViewController>();
        first->addChildViewController(child);
        made.push_back(child);
    }
    // Raw pointers, so that membership and order can be compared directly.
    auto children = [](const ui::ViewController& parent) {
        std::vector<ui::ViewController*> result;
        for (auto& child : parent.childViewControllers())
            result.push_back(child.get());
        return result;
    };

    first->addChildViewController(first->childViewControllers().back()); // already there
    // The argument is a reference into first's own child list, which this move changes, so the
    // child must survive its removal from that list.
    second->addChildViewController(first->childViewControllers()[0]);
    // After the previous move, back() is the third child that was made.
    second->addChildViewController(first->childViewControllers().back());
    for (auto& weak : made)
        ASSERT_NE(weak.lock(), nullptr);
    // Only the middle child stays with first, and second's children keep the order in which they
    // were added.
    EXPECT_EQ(children(*first), std::vector<ui::ViewController*>{made[1].lock().get()});
    EXPECT_EQ(children(*second),
              (std::vector<ui::ViewController*>{made[0].lock().get(), made[2].lock().get()}));
    EXPECT_EQ(made[0].lock()->parentViewController(), second);
    EXPECT_EQ(made[2].lock()->parentViewController(), second);
}

TEST_F(ViewControllerTest, ChildrenAndGrandchildrenFindTheirNavigationController) {
    auto root = std::make_shared<ui::ViewController>();
    auto navigation = std::make_shared<ui::NavigationController>(root);
    auto tab = std::make_shared<ui::ViewController>();
    auto inner = std::make_shared<ui::ViewController>();
    root->addChildViewController(tab);
    tab->addChildViewController(inner);
    // The navigation controller is found up the parent chain, both from the root and from a
    // grandchild two levels deeper. The navigation controller itself has none above it.
    EXPECT_EQ(root->navigationController(), navigation);
    EXPECT_EQ(inner->navigationController(), navigation);
    EXPECT_EQ(navigation->navigationController(), nullptr);
}

TEST_F(ViewControllerTest, AViewEnteringOrLeavingTheWindowMakesItsScreenAndTheChildrenShownInItAppear) {
    auto parent = RecordingViewController::make("P", calls);
    auto shown = RecordingViewController::make("C", calls);
    auto hidden = RecordingViewController::make("H", calls);
    parent->addChildViewController(shown);
    parent->addChildViewController(hidden);
    parent->view()->addSubview(shown->view());
    hidden->view(); // loaded, but its view is not in the parent's
    calls->clear();

    // All "will" calls come before any "did" call, and a parent before its child. H is absent
    // because only views in the window appear.
    auto window = showInWindow(parent);
    EXPECT_EQ(*calls, (Lines{"P viewWillAppear", "C viewWillAppear", "P viewDidAppear", "C viewDidAppear"}));
    EXPECT_EQ(parent->appearanceState(), ui::AppearanceState::Appeared);

    // A view added to a visible container appears by itself, and leaves the same way.
    calls->clear();
    parent->view()->addSubview(hidden->view());
    // Only membership in the view tree drives these calls; the controller tree is unchanged.
    shown->view()->removeFromSuperview();
    EXPECT_EQ(*calls,
              (Lines{"H viewWillAppear", "H viewDidAppear", "C viewWillDisappear", "C viewDidDisappear"}));

    calls->clear();
    // C's view has already left, so only P and H disappear.
    parent->view()->removeFromSuperview();
    EXPECT_EQ(*calls, (Lines{"P viewWillDisappear", "H viewWillDisappear", "P viewDidDisappear",
                             "H viewDidDisappear"}));
}

TEST_F(ViewControllerTest, ExplicitTransitionsAreHeardOnceAndAlternate) {
    auto screen = RecordingViewController::make("A", calls);
    screen->view();
    calls->clear();
    // The repeated begin and end calls are ignored, so each callback appears once. Passing true
    // adds "animated" to the log line.
    screen->beginAppearanceTransition(ui::AppearanceTransition::Appear, true);
    screen->beginAppearanceTransition(ui::AppearanceTransition::Appear, true);
    screen->endAppearanceTransition();
    screen->endAppearanceTransition();
    screen->beginAppearanceTransition(ui::AppearanceTransition::Disappear, false);
    screen->endAppearanceTransition();
    EXPECT_EQ(*calls, (Lines{"A viewWillAppear animated", "A viewDidAppear animated", "A viewWillDisappear",
                             "A viewDidDisappear"}));
}

TEST_F(ViewControllerTest, ThePerScreenStatusBarFollowsTheScreenOnTop) {
    auto& application = ui::Application::sharedApplication();
    auto top = std::make_shared<HidingStatusBar>();
    auto navigation = std::make_shared<ui::NavigationController>(top);
    auto window = showInWindow(navigation);
    // The top screen of the navigation controller decides, so its hidden bar and light style apply
    // as soon as the window shows.
    EXPECT_TRUE(application.isStatusBarHidden());
    EXPECT_EQ(application.statusBarStyle(), ui::StatusBarStyle::LightContent);

    top->hidden = false;
    EXPECT_TRUE(application.isStatusBarHidden()); // until asked again
    top->setNeedsStatusBarAppearanceUpdate();
    EXPECT_FALSE(application.isStatusBarHidden());

    // The application-wide calls change nothing in this mode.
    application.setStatusBarHidden_withAnimation(true, ui::StatusBarAnimation::None);
    application.setStatusBarStyle_animated(ui::StatusBarStyle::Default, false);
    EXPECT_FALSE(application.isStatusBarHidden());
    EXPECT_EQ(application.statusBarStyle(), ui::StatusBarStyle::LightContent);
}

TEST_F(ViewControllerTest, TheApplicationWideStatusBarIgnoresTheScreens) {
    auto& application = ui::Application::sharedApplication();
    // In this mode, the controller's preference for a hidden bar is ignored even after an update
    // request.
    application.setStatusBarAppearance(ui::StatusBarAppearance::ApplicationWide);
    auto top = std::make_shared<HidingStatusBar>();
    auto window = showInWindow(top);
    top->setNeedsStatusBarAppearanceUpdate();
    EXPECT_FALSE(application.isStatusBarHidden());
    application.setStatusBarHidden_withAnimation(true, ui::StatusBarAnimation::Fade);
    application.setStatusBarStyle_animated(ui::StatusBarStyle::LightContent, true);
    EXPECT_TRUE(application.isStatusBarHidden());
    EXPECT_EQ(application.statusBarStyle(), ui::StatusBarStyle::LightContent);
}

TEST_F(ViewControllerTest, AMemoryWarningReachesEveryScreenOfTheWindows) {
    auto root = RecordingViewController::make("Root", calls);
    auto child = RecordingViewController::make("Child", calls);
    auto presented = RecordingViewController::make("Presented", calls);
    root->addChildViewController(child);
    auto window = showInWindow(root);
    // The presented screen must also get the warning.
    root->presentViewController_animated_completion(presented, false);
    calls->clear();
    core::MemoryCache cache;
    cache.setObject_forKey(std::make_shared<int>(1), "kept until the warning");
    // The observer listens for the notification posted by the shared application. It is removed
    // right after delivery, before the log is checked.
    auto token = core::NotificationCenter::defaultCenter().addObserver(
        ui::ApplicationDidReceiveMemoryWarningNotification, &ui::Application::sharedApplication(),
        [this](const core::Notification&) { calls->push_back("notification"); });
    ui::Application::sharedApplication().deliverMemoryWarning();
    core::NotificationCenter::defaultCenter().removeObserver(token);
    // Root before its child, then the presented screen, then the notification.
    EXPECT_EQ(*calls, (Lines{"Root didReceiveMemoryWarning", "Child didReceiveMemoryWarning",
                             "Presented didReceiveMemoryWarning", "notification"}));
    // The warning also empties the memory cache.
    EXPECT_EQ(cache.count(), 0u);
}
