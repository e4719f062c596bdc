#include "app/NavigaitonController.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/ui/ApplicationTestEnvironment.h"
#include "tests/fixtures/ui/TouchDriver.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A screen that notes whether the back swipe was switched on at the moments that matter: when the
// push adds it to the navigation controller (inside the base push), when it begins to appear and
// when it has appeared.
class Probe : public ui::ViewController {
public:
    Probe(std::string name, std::vector<std::string>& notes) : m_name(std::move(name)), m_notes(notes) {}

    void willMoveToParentViewController(ui::ViewController* parent) override {
        if (parent)
            note("pushed");
    }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }

private:
    void note(const std::string& when) {
        auto navigation = navigationController();
        bool enabled = navigation && navigation->interactivePopGestureRecognizer()->isEnabled();
        m_notes.push_back(m_name + " " + when + (enabled ? ": on" : ": off"));
    }

    std::string m_name;
    std::vector<std::string>& m_notes;
};

} // namespace

class NavigaitonControllerTest : public testing_support::ApplicationTestEnvironment {
protected:
    NavigaitonControllerTest() { window = showInWindow(navigation); }

    std::shared_ptr<Probe> probe(const std::string& name) { return std::make_shared<Probe>(name, notes); }
    bool swipeEnabled() { return navigation->interactivePopGestureRecognizer()->isEnabled(); }

    void swipeBack() {
        testing_support::TouchDriver finger(*window);
        finger.down({5, 300});
        finger.move({40, 300});
        finger.move({300, 300});
        finger.up();
    }

    std::vector<std::string> notes;
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<NavigaitonController> navigation = std::make_shared<NavigaitonController>(root);
    std::shared_ptr<ui::Window> window;
};

TEST_F(NavigaitonControllerTest, ItIsItsOwnDelegateTwiceAndTheSwipeIsOnOnceTheRootIsShown) {
    EXPECT_EQ(navigation->delegate(), navigation);
    EXPECT_EQ(navigation->interactivePopGestureRecognizer()->delegate(), navigation);
    EXPECT_TRUE(swipeEnabled());
    // It answers none of the recogniser's questions.
    EXPECT_EQ(navigation->gestureRecognizerShouldBegin(*navigation->interactivePopGestureRecognizer()),
              std::nullopt);
}

TEST_F(NavigaitonControllerTest, EveryPushSwitchesTheSwipeOffUntilTheNextShownScreen) {
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "not animated");
        notes.clear();
        navigation->pushViewController_animated(probe("B"), animated);
        EXPECT_EQ(swipeEnabled(), !animated); // an unanimated push is shown at once
        advance(ui::NavigationController::transitionDuration - 0.01);
        EXPECT_EQ(swipeEnabled(), !animated);
        advance(0.02);
        EXPECT_TRUE(swipeEnabled());
        EXPECT_EQ(notes,
                  (std::vector<std::string>{"B pushed: off", "B willAppear: off", "B didAppear: off"}));
        navigation->popViewControllerAnimated(false);
    }
}

TEST_F(NavigaitonControllerTest, APushMadeWhileAnotherMoveSlidesIsSwitchedOffBeforeItRuns) {
    auto b = probe("B");
    auto c = probe("C");
    navigation->pushViewController_animated(b, false);
    navigation->popViewControllerAnimated(true); // a pop leaves the swipe on
    advance(0.1);
    ASSERT_TRUE(swipeEnabled());
    notes.clear();
    navigation->pushViewController_animated(c, true);
    EXPECT_FALSE(swipeEnabled());
    // Off until the platform next reports a shown screen: the root, as the pop's slide ends.
    advance(ui::NavigationController::transitionDuration - 0.1 - 0.01);
    EXPECT_FALSE(swipeEnabled());
    advance(0.02);
    EXPECT_TRUE(swipeEnabled());
    advance(ui::NavigationController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), c);
    EXPECT_TRUE(swipeEnabled());
    EXPECT_EQ(notes.front(), "C pushed: off");
}

TEST_F(NavigaitonControllerTest, ASwipeCannotBeginWhileAPushedScreenSlidesInAndWorksOnceItIsShown) {
    auto pushed = probe("B");
    navigation->pushViewController_animated(pushed, true);
    advance(0.1);
    swipeBack();
    advance(ui::NavigationController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), pushed);

    swipeBack();
    advance(ui::NavigationController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_TRUE(swipeEnabled()); // the pop's shown screen

    // A swipe with the root alone leaves the stack usable.
    swipeBack();
    advance(ui::NavigationController::transitionDuration);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    navigation->pushViewController_animated(probe("C"), false);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(NavigaitonControllerTest, ARefusedPushLeavesTheSwipeAsItWas) {
    auto b = probe("B");
    navigation->pushViewController_animated(b, false);
    ASSERT_TRUE(swipeEnabled());

    // Pushed again (a second tap on the same item): refused, and nothing will be shown.
    navigation->pushViewController_animated(b, true);
    navigation->pushViewController_animated(root, false);
    navigation->pushViewController_animated(nullptr, false);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_TRUE(swipeEnabled());
    swipeBack();
    advance(ui::NavigationController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), root);

    // Refused while a push slides in: still off until that push's screen is shown.
    auto c = probe("C");
    navigation->pushViewController_animated(c, true);
    navigation->pushViewController_animated(c, true);
    EXPECT_FALSE(swipeEnabled());
    advance(ui::NavigationController::transitionDuration);
    EXPECT_TRUE(swipeEnabled());
}
