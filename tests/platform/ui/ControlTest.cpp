/*
 * Tests how a control tracks a finger and sends actions to its targets. A fixture button in a
 * window has one recorder for TouchDown and one for TouchUpInside. The tests check that the
 * highlight follows the finger within a margin, that only a release on the control sends
 * TouchUpInside, and that a cancelled touch sends nothing. A disabled control passes the touch on
 * to the window's gesture recognizer. Targets are held weakly and can be removed, an action may
 * remove its own control, and an action typed for Button runs only when the sender is a Button.
 */
#include "platform/ui/Button.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/fixtures/ui/ActionRecorder.h"
#include "tests/fixtures/ui/TestWindow.h"
#include "tests/fixtures/ui/TouchDriver.h"
#include "tests/fixtures/ui/UITestEnvironment.h"

#include <gtest/gtest.h>

using gfx::Rect;
using testing_support::ActionRecorder;
using testing_support::TouchDriver;
using ui::Button;
using ui::ControlEvents;

class ControlTest : public testing_support::UITestEnvironment {
protected:
    ControlTest() {
        window->addSubview(button);
        // Each recorder listens for one event, so the tests can count TouchDown and TouchUpInside
        // separately.
        button->addTarget(upInside, &ActionRecorder::controlAction, ControlEvents::TouchUpInside);
        button->addTarget(down, &ActionRecorder::controlAction, ControlEvents::TouchDown);
    }

    std::shared_ptr<testing_support::TestWindow> window = testing_support::TestWindow::make();
    // The button spans x 100–170 and y 100–190; the move in the first test uses these edges.
    std::shared_ptr<Button> button = std::make_shared<Button>(Rect{100, 100, 70, 90});
    std::shared_ptr<ActionRecorder> upInside = ActionRecorder::make();
    std::shared_ptr<ActionRecorder> down = ActionRecorder::make();
    TouchDriver finger{*window};
};

TEST_F(ControlTest, HighlightFollowsTheFingerAndOnlyAReleaseOnTheControlActs) {
    finger.down(*button);
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_TRUE(button->isTracking());
    EXPECT_EQ(down->senders.size(), 1u);
    EXPECT_EQ(button->state(), ui::ControlState::Highlighted);

    // The point (200, 145) is 30 points right of the 170 edge, at the vertical middle. The
    // highlight stays on there, so the tracking margin reaches at least 30 points.
    finger.move({100 + 70 + 30, 145}); // a little off: still within the tracking margin
    EXPECT_TRUE(button->isHighlighted());
    finger.dragOutside(*button);
    EXPECT_FALSE(button->isHighlighted());
    finger.dragInside(*button);
    EXPECT_TRUE(button->isHighlighted());
    finger.up();
    EXPECT_FALSE(button->isHighlighted());
    ASSERT_EQ(upInside->senders.size(), 1u);
    EXPECT_EQ(upInside->senders[0], button.get());

    // A second press sends TouchDown again, bringing that count to 2. Its release outside sends no
    // TouchUpInside.
    finger.down(*button);
    finger.dragOutside(*button);
    finger.up();
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(upInside->senders.size(), 1u); // released outside: nothing
    EXPECT_EQ(down->senders.size(), 2u);
}

TEST_F(ControlTest, ACancelledTouchUnhighlightsAndSendsNothing) {
    finger.down(*button);
    finger.cancel();
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_FALSE(button->isTracking());
    EXPECT_TRUE(upInside->senders.empty());
}

// The window's tap recognizer records exactly one state, which shows the touch went past the
// disabled button.
TEST_F(ControlTest, ADisabledControlPassesTheTouchOnAndStaysUnhighlighted) {
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    auto recorder = ActionRecorder::make();
    tap->addTarget(recorder, &ActionRecorder::gestureAction);
    window->addGestureRecognizer(tap);
    button->setEnabled(false);
    finger.tap(*button);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_TRUE(down->senders.empty());
    EXPECT_TRUE(upInside->senders.empty());
    EXPECT_EQ(recorder->states.size(), 1u); // the window's tap took it
}

// A released target stays registered (hasTarget still finds its address) but is skipped when the
// event fires.
TEST_F(ControlTest, TargetsAreWeakAndCanBeRemoved) {
    auto gone = ActionRecorder::make();
    button->addTarget(gone, &ActionRecorder::controlAction, ControlEvents::TouchUpInside);
    const void* goneAddress = gone.get();
    gone.reset();
    testing_support::tap(*button); // the vanished target is skipped
    EXPECT_EQ(upInside->senders.size(), 1u);

    EXPECT_TRUE(button->hasTarget(upInside.get(), ControlEvents::TouchUpInside));
    button->removeTarget(upInside.get(), ControlEvents::TouchUpInside);
    EXPECT_FALSE(button->hasTarget(upInside.get(), ControlEvents::TouchUpInside));
    EXPECT_TRUE(button->hasTarget(down.get(), ControlEvents::TouchDown));
    // After removal, this second tap raises only the TouchDown count, to 2.
    testing_support::tap(*button);
    EXPECT_EQ(upInside->senders.size(), 1u);
    EXPECT_EQ(down->senders.size(), 2u);
    EXPECT_TRUE(button->hasTarget(goneAddress, ControlEvents::TouchUpInside)); // remembered, never called
}

TEST_F(ControlTest, AnActionThatRemovesTheControlDoesNotBreakTheTouch) {
    struct Remover {
        void remove(ui::Control& sender) { sender.removeFromSuperview(); }
    };
    auto remover = std::make_shared<Remover>();
    button->addTarget(remover, &Remover::remove, ControlEvents::TouchUpInside);
    std::weak_ptr<Button> weak = button;
    button.reset();
    // The pointer from lock() keeps the button alive for the length of the tap. Once the tap ends,
    // the removal from the window has freed it.
    testing_support::tap(*weak.lock());
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(upInside->senders.size(), 1u);
}

// onButton takes a Button&, so registering it on a plain Control compiles, but the tap on the
// plain control records nothing.
TEST_F(ControlTest, ActionsForAMoreSpecificSenderTypeRunOnlyForThatType) {
    struct Target {
        void onButton(Button& sender) { buttons.push_back(&sender); }
        std::vector<Button*> buttons;
    };
    auto target = std::make_shared<Target>();
    auto plain = std::make_shared<ui::Control>(Rect{0, 0, 50, 50});
    window->addSubview(plain);
    plain->addTarget(target, &Target::onButton, ControlEvents::TouchUpInside);
    button->addTarget(target, &Target::onButton, ControlEvents::TouchUpInside);
    testing_support::tap(*plain);
    testing_support::tap(*button);
    EXPECT_EQ(target->buttons, std::vector<Button*>{button.get()});
}
