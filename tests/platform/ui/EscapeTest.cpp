#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/ui/ApplicationTestEnvironment.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// An overlay that takes Escape, as a panel over the screens does.
class EscapeTaker : public ui::View {
public:
    using View::View;
    bool accessibilityPerformEscape() override {
        ++taken;
        return true;
    }
    int taken = 0;
};

} // namespace

class EscapeTest : public testing_support::ApplicationTestEnvironment {
protected:
    EscapeTest() {
        navigation->pushViewController_animated(std::make_shared<ui::ViewController>(), false);
        window = showInWindow(navigation);
        advance(0);
    }

    std::shared_ptr<ui::ViewController> first = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> navigation = std::make_shared<ui::NavigationController>(first);
    std::shared_ptr<ui::Window> window;
};

// What lies on top takes Escape before the screens beneath; a hidden or transparent overlay is
// passed over, and with nothing left to go back to nothing takes it.
TEST_F(EscapeTest, WhatIsOnTopTakesItBeforeTheNavigationGoesBack) {
    auto overlay = std::make_shared<EscapeTaker>(window->bounds());
    window->addSubview(overlay);
    EXPECT_TRUE(window->performEscape());
    EXPECT_EQ(overlay->taken, 1);
    EXPECT_EQ(navigation->viewControllers().size(), 2u) << "the screen beneath stays";

    overlay->setHidden(true);
    EXPECT_TRUE(window->performEscape());
    EXPECT_EQ(overlay->taken, 1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    advance(1);
    EXPECT_EQ(navigation->topViewController(), first);
    EXPECT_FALSE(window->performEscape());
}

// A navigation inside the top screen goes back before the one around it; a screen presented over
// the others goes back inside itself, and otherwise keeps Escape from what it covers.
TEST_F(EscapeTest, TheInnermostNavigationGoesBackAndAPresentedScreenKeepsEscape) {
    auto inner = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    inner->pushViewController_animated(std::make_shared<ui::ViewController>(), false);
    navigation->pushViewController_animated(inner, false);
    advance(0);
    EXPECT_TRUE(window->performEscape());
    advance(1);
    EXPECT_EQ(inner->viewControllers().size(), 1u);
    EXPECT_EQ(navigation->viewControllers().size(), 3u);

    auto presented = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    navigation->presentViewController_animated_completion(presented, true);
    EXPECT_TRUE(window->performEscape()) << "while it comes in as well";
    advance(1);
    EXPECT_TRUE(window->performEscape());
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    presented->pushViewController_animated(std::make_shared<ui::ViewController>(), false);
    advance(0);
    EXPECT_TRUE(window->performEscape());
    advance(1);
    EXPECT_EQ(presented->viewControllers().size(), 1u);
}

// An alert with a cancel action takes it, as a tap on its button does; one without stays, and
// keeps Escape from the screens beneath.
TEST_F(EscapeTest, AnAlertTakesItsCancelActionOrStays) {
    std::vector<std::string> handled;
    auto alertWith = [&](std::vector<ui::AlertActionStyle> styles) {
        auto alert = ui::AlertController::alertControllerWithTitle_message_preferredStyle(
            "Title", std::nullopt, ui::AlertControllerStyle::ActionSheet);
        for (std::size_t i = 0; i < styles.size(); ++i)
            alert->addAction(ui::AlertAction::actionWithTitle_style_handler(
                std::to_string(i), styles[i],
                [&](ui::AlertAction& action) { handled.push_back(*action.title()); }));
        navigation->presentViewController_animated_completion(alert, false);
        return alert;
    };

    auto cancellable = alertWith({ui::AlertActionStyle::Default, ui::AlertActionStyle::Cancel});
    EXPECT_TRUE(window->performEscape());
    advance(1);
    EXPECT_EQ(handled, std::vector<std::string>{"1"});
    EXPECT_EQ(navigation->presentedViewController(), nullptr);

    auto plain = alertWith({ui::AlertActionStyle::Default});
    EXPECT_TRUE(window->performEscape());
    advance(1);
    EXPECT_EQ(navigation->presentedViewController(), plain);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(handled.size(), 1u);
}
