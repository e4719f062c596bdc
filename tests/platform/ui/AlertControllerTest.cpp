/*
 * Tests the alert controller inside a window from the shared test environment. Each test builds an
 * alert with titled actions, presents it from a root view controller and moves simulated time with
 * advance. It then checks handler timing, button order, touch blocking and the drawn pixels.
 * Presenting and dismissing each take presentationDuration, so a test advances by that amount
 * before it checks the result. The fixture's action handlers write into one vector, and the text
 * of each entry shows whether the alert was still presented when that handler ran.
 */
#include "platform/ui/AlertController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/ui/ActionRecorder.h"
#include "tests/fixtures/ui/AlertTaps.h"
#include "tests/fixtures/ui/ApplicationTestEnvironment.h"
#include "tests/fixtures/ui/PixelReader.h"
#include "tests/fixtures/ui/TouchDriver.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using testing_support::alertButton;
using testing_support::tapAlertAction;

// Every test starts with root already shown, so presenting from it is valid at once.
class AlertControllerTest : public testing_support::ApplicationTestEnvironment {
protected:
    // The window is kept so tests can compare against it, tap into it and read its rendered
    // pixels.
    AlertControllerTest() { window = showInWindow(root); }

    // Builds an action whose handler appends its title to handled. It adds " while shown" only if
    // root still has a presented controller at that moment. A bare title such as "OK" therefore
    // proves the handler ran after the dismissal had finished.
    std::shared_ptr<ui::AlertAction> action(const std::string& title, ui::AlertActionStyle style) {
        return ui::AlertAction::actionWithTitle_style_handler(title, style, [this](ui::AlertAction& tapped) {
            handled.push_back(*tapped.title() + (root->presentedViewController() ? " while shown" : ""));
        });
    }

    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::Window> window;
    // Titles in the order their handlers ran. It stays empty until some handler fires.
    std::vector<std::string> handled;
};

// Tapping OK and then Cancel during the dismissal runs only OK's handler, and only after the
// dismissal time has passed.
TEST_F(AlertControllerTest, ATappedActionRunsItsHandlerOnceTheAlertHasGone) {
    auto alert = ui::AlertController::alertControllerWithTitle_message_preferredStyle(
        "Title", std::nullopt, ui::AlertControllerStyle::Alert);
    alert->addAction(action("Cancel", ui::AlertActionStyle::Cancel));
    alert->addAction(action("OK", ui::AlertActionStyle::Default));
    root->presentViewController_animated_completion(alert, true);
    // OverFullScreen keeps the presenting screen in the window, which is what the check on root's
    // window confirms.
    EXPECT_EQ(alert->modalPresentationStyle(), ui::ModalPresentationStyle::OverFullScreen);
    advance(ui::ViewController::presentationDuration);
    EXPECT_EQ(root->view()->window(), window); // the screen beneath stays

    ASSERT_TRUE(tapAlertAction(*alert, "OK"));
    EXPECT_TRUE(tapAlertAction(*alert, "Cancel")); // a second tap while it leaves does nothing
    // Both taps have returned, yet no handler has run, because handlers wait for the dismissal to
    // finish.
    EXPECT_TRUE(handled.empty());
    advance(ui::ViewController::presentationDuration);
    // Only "OK", without the " while shown" suffix: the later Cancel tap was ignored, and OK's
    // handler ran once root had no presented controller.
    EXPECT_EQ(handled, std::vector<std::string>{"OK"});
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(alert->view()->window(), nullptr);

    // Shown again, it answers taps again.
    root->presentViewController_animated_completion(alert, false);
    // A second presentation of the same alert object takes taps again, so the ignore-while-leaving
    // state does not outlast a dismissal.
    tapAlertAction(*alert, "Cancel");
    advance(ui::ViewController::presentationDuration);
    EXPECT_EQ(handled, (std::vector<std::string>{"OK", "Cancel"}));
}

// Checks both styles. Buttons are stacked in the order their actions were added, except Cancel,
// which comes last even though it was added first. The +1 allows adjacent buttons whose edges
// touch or overlap by under a point.
TEST_F(AlertControllerTest, ButtonsShowTheActionsWithTheCancelOneLast) {
    for (auto style : {ui::AlertControllerStyle::Alert, ui::AlertControllerStyle::ActionSheet}) {
        auto alert = ui::AlertController::alertControllerWithTitle_message_preferredStyle(std::nullopt,
                                                                                          "Message", style);
        alert->addAction(action("取消", ui::AlertActionStyle::Cancel));
        alert->addAction(action("拍照", ui::AlertActionStyle::Default));
        alert->addAction(action("相册", ui::AlertActionStyle::Destructive));
        // Loading the view creates the buttons without presenting the alert.
        alert->view();
        // Frames in the alert's screen-sized view.
        auto frameOf = [&](const char* title) {
            auto button = alertButton(*alert, title);
            return button->convertRectToView(button->bounds(), nullptr);
        };
        EXPECT_LT(frameOf("拍照").maxY(), frameOf("相册").minY() + 1);
        EXPECT_LT(frameOf("相册").maxY(), frameOf("取消").minY() + 1);
        // Action sheet: Cancel ends within 20 points of the window's bottom. Alert: it ends at
        // least 100 points above it.
        if (style == ui::AlertControllerStyle::ActionSheet)
            EXPECT_GT(frameOf("取消").maxY(), window->bounds().height() - 20); // at the very bottom
        else
            EXPECT_LT(frameOf("取消").maxY(), window->bounds().height() - 100); // in the box in the middle
    }
}

// A button beneath the alert gets no touch-up while the alert is shown. Once the alert is
// dismissed, the same tap reaches the button exactly once.
TEST_F(AlertControllerTest, AnAlertCoversTheScreenBeneathFromTaps) {
    auto button = std::make_shared<ui::Button>(gfx::Rect{100, 300, 100, 40});
    auto recorder = testing_support::ActionRecorder::make();
    button->addTarget(recorder, &testing_support::ActionRecorder::controlAction,
                      ui::ControlEvents::TouchUpInside);
    root->view()->addSubview(button);
    auto alert = ui::AlertController::alertControllerWithTitle_message_preferredStyle(
        "Title", "Message", ui::AlertControllerStyle::Alert);
    alert->addAction(
        ui::AlertAction::actionWithTitle_style_handler("OK", ui::AlertActionStyle::Default, nullptr));
    root->presentViewController_animated_completion(alert, false);
    // The point (150, 320) lies inside the button's frame, which spans x 100 to 200 and y 300 to
    // 340.
    testing_support::tapAt(*window, {150, 320});
    EXPECT_TRUE(recorder->senders.empty());
    // An action without a handler only closes the alert.
    tapAlertAction(*alert, "OK");
    advance(ui::ViewController::presentationDuration);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    testing_support::tapAt(*window, {150, 320});
    EXPECT_EQ(recorder->senders.size(), 1u);
}

TEST_F(AlertControllerTest, AnAlertIsDrawnAsARoundedBoxOverTheDimmedScreenAndFadesIn) {
    // Dimmed is 0.6 white, which is 153 on the 0 to 255 scale. The halfway check below uses that
    // number.
    const gfx::Color white = gfx::Color::whiteColor(), dimmed = gfx::Color::white(0.6);
    root->view()->setBackgroundColor(white);
    for (auto style : {ui::AlertControllerStyle::Alert, ui::AlertControllerStyle::ActionSheet}) {
        SCOPED_TRACE(static_cast<int>(style));
        auto alert =
            ui::AlertController::alertControllerWithTitle_message_preferredStyle("标题", "消息", style);
        alert->addAction(
            ui::AlertAction::actionWithTitle_style_handler("好", ui::AlertActionStyle::Default, nullptr));
        alert->addAction(
            ui::AlertAction::actionWithTitle_style_handler("取消", ui::AlertActionStyle::Cancel, nullptr));
        root->presentViewController_animated_completion(alert, true);
        // The presentation is animated and no time has passed yet, so the corner pixel is still
        // plain white.
        window->displayIfNeeded();
        EXPECT_TRUE(testing_support::PixelReader(window->renderer().image()).shows({5, 5}, white)); // not yet

        advance(ui::ViewController::presentationDuration / 2);
        window->displayIfNeeded();
        int level = testing_support::PixelReader(window->renderer().image()).at({5, 5}).r;
        // Halfway through, the red level must lie strictly between 163 and 245. That is 10 clear
        // of dimmed 153 and of white 255, so the backdrop is part-way through its fade.
        EXPECT_GT(level, 153 + 10); // on its way from white to dimmed
        EXPECT_LT(level, 255 - 10);

        advance(ui::ViewController::presentationDuration);
        window->displayIfNeeded();
        testing_support::PixelReader shown(window->renderer().image());
        EXPECT_TRUE(shown.shows({5, 5}, dimmed));
        auto button = testing_support::alertButton(*alert, "好");
        ASSERT_NE(button, nullptr);
        // The box is the button's superview, and its bounds in window coordinates give the box
        // frame.
        auto box = button->superview();
        gfx::Rect frame = box->convertRectToView(box->bounds(), nullptr);
        // One point in from the box's top-left corner the dimmed backdrop still shows, which only
        // happens if that corner is cut by rounding.
        EXPECT_TRUE(shown.shows({frame.minX() + 1, frame.minY() + 1}, dimmed)); // a rounded corner
        // Four points in at mid height shows the box's own 0.97 white fill.
        EXPECT_TRUE(shown.shows({frame.minX() + 4, frame.midY()}, gfx::Color::white(0.97)));
        gfx::Rect title = button->convertRectToView(button->bounds(), nullptr);
        // More than 10 pixels in the button's rectangle have the default button tint (0, 122,
        // 255), so its title is drawn.
        EXPECT_GT(shown.count(title, gfx::Color::rgb255(0, 122, 255)), 10);
        EXPECT_TRUE(shown.hasInk({frame.minX(), frame.minY(), frame.width(), title.minY() - frame.minY()},
                                 gfx::Color::white(0.97))); // title and message above the buttons

        // After the tap and a full dismissal time, both box and backdrop are gone and the corner
        // is white again.
        testing_support::tapAlertAction(*alert, "好");
        advance(ui::ViewController::presentationDuration);
        window->displayIfNeeded();
        EXPECT_TRUE(testing_support::PixelReader(window->renderer().image()).shows({5, 5}, white));
    }
}
