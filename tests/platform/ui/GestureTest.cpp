/*
 * Tests a tap gesture recogniser in a live view tree, driven by a simulated finger that sends
 * touches through the window. The fixture builds window, panel and inner, with inner inside panel,
 * and puts one tap recogniser on panel whose action adds to an ActionRecorder, so the recorder's
 * `states` list holds one entry per recognised tap. TouchLog views log the touch phases that reach
 * them, which shows whether the recogniser cancelled the view's own touch. The tests cover
 * cancelling, movement, delegates and enabling, buttons, nested recognisers, recognisers moving
 * between views, and touches that no view takes.
 */
#include "platform/ui/Button.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"
#include "tests/fixtures/ui/ActionRecorder.h"
#include "tests/fixtures/ui/TestWindow.h"
#include "tests/fixtures/ui/TouchDriver.h"
#include "tests/fixtures/ui/UITestEnvironment.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using gfx::Rect;
using testing_support::ActionRecorder;
using testing_support::TouchDriver;
using State = ui::GestureRecognizer::State;

namespace {

// Records the touches it is sent.
class TouchLog : public ui::View {
public:
    using View::View;
    void touchesBegan(const ui::Touch&) override { phases.push_back("began"); }
    void touchesMoved(const ui::Touch&) override { phases.push_back("moved"); }
    void touchesEnded(const ui::Touch&) override { phases.push_back("ended"); }
    void touchesCancelled(const ui::Touch&) override { phases.push_back("cancelled"); }
    // Phases in arrival order; the tests compare the whole list, so one extra or missing phase
    // fails them.
    std::vector<std::string> phases;
};

class Refusing : public ui::GestureRecognizerDelegate {
public:
    // Refuses every recogniser that asks it, so the tap never begins and the touch runs its normal
    // course in the view.
    std::optional<bool> gestureRecognizerShouldBegin(ui::GestureRecognizer&) override { return false; }
};

} // namespace

class GestureTest : public testing_support::UITestEnvironment {
protected:
    // The recogniser sits on panel but also sees touches that land in inner, because inner is one
    // of its subviews.
    GestureTest() {
        window->addSubview(panel);
        panel->addSubview(inner);
        panel->addGestureRecognizer(tap);
        tap->addTarget(recorder, &ActionRecorder::gestureAction);
    }

    std::shared_ptr<testing_support::TestWindow> window = testing_support::TestWindow::make();
    std::shared_ptr<TouchLog> panel = std::make_shared<TouchLog>(Rect{0, 0, 300, 300});
    std::shared_ptr<TouchLog> inner = std::make_shared<TouchLog>(Rect{100, 100, 50, 50});
    std::shared_ptr<ui::TapGestureRecognizer> tap = std::make_shared<ui::TapGestureRecognizer>();
    std::shared_ptr<ActionRecorder> recorder = ActionRecorder::make();
    // Declared last: members are built in declaration order and the driver binds to the window by
    // reference, so the window must already exist.
    TouchDriver finger{*window};
};

TEST_F(GestureTest, ATapOnTheViewOrInsideItIsRecognisedAndCancelsTheTouchInTheView) {
    // Hit testing picks inner, but panel's recogniser sees the touch too. It recognises, and
    // cancels inner's touch, so inner logs "cancelled" where it would log "ended".
    finger.tap(*inner);
    EXPECT_EQ(recorder->states, std::vector<State>{State::Ended});
    EXPECT_EQ(inner->phases, (std::vector<std::string>{"began", "cancelled"}));
    EXPECT_EQ(tap->state(), State::Possible); // ready for the next touch
    EXPECT_EQ(tap->view(), panel);

    // (10, 10) lies outside inner (100 to 150), so this touch lands in panel itself.
    finger.tap({10, 10});
    EXPECT_EQ(recorder->states.size(), 2u);
    EXPECT_EQ(panel->phases, (std::vector<std::string>{"began", "cancelled"}));
}

TEST_F(GestureTest, WithoutCancellingTheViewGetsTheWholeTouch) {
    tap->setCancelsTouchesInView(false);
    finger.tap(*inner);
    EXPECT_EQ(recorder->states.size(), 1u);
    EXPECT_EQ(inner->phases, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(GestureTest, AFingerThatWandersIsNoTap) {
    // A drift of 15 points is enough to fail the tap, so panel gets the whole touch.
    finger.down({20, 20});
    finger.move({20, 35});
    finger.up();
    EXPECT_TRUE(recorder->states.empty());
    EXPECT_EQ(panel->phases, (std::vector<std::string>{"began", "moved", "ended"}));
}

TEST_F(GestureTest, DisabledOrRefusedRecognisersDoNotAct) {
    auto refusing = std::make_shared<Refusing>();
    tap->setDelegate(refusing);
    finger.tap({10, 10});
    EXPECT_TRUE(recorder->states.empty());
    EXPECT_EQ(panel->phases, (std::vector<std::string>{"began", "ended"}));

    // An empty delegate removes the refusal, so only setEnabled decides the next two taps.
    tap->setDelegate({});
    tap->setEnabled(false);
    finger.tap({10, 10});
    EXPECT_TRUE(recorder->states.empty());
    tap->setEnabled(true);
    finger.tap({10, 10});
    EXPECT_EQ(recorder->states.size(), 1u);
}

TEST_F(GestureTest, AButtonKeepsItsTapFromTheRecognisersAroundIt) {
    auto button = std::make_shared<ui::Button>(Rect{200, 200, 70, 90});
    auto clicks = ActionRecorder::make();
    button->addTarget(clicks, &ActionRecorder::controlAction, ui::ControlEvents::TouchUpInside);
    panel->addSubview(button);
    // The touch lands in the button, a subview of panel, yet panel's recogniser records nothing.
    finger.tap(*button);
    EXPECT_EQ(clicks->senders.size(), 1u);
    EXPECT_TRUE(recorder->states.empty());

    // A recogniser on the button itself still works.
    auto own = std::make_shared<ui::TapGestureRecognizer>();
    auto ownRecorder = ActionRecorder::make();
    own->addTarget(ownRecorder, &ActionRecorder::gestureAction);
    button->addGestureRecognizer(own);
    // The button's own recogniser takes this tap and cancels the button's touch, so no second
    // TouchUpInside follows.
    finger.tap(*button);
    EXPECT_EQ(ownRecorder->states.size(), 1u);
    EXPECT_EQ(clicks->senders.size(), 1u); // the touch in the button was cancelled
}

TEST_F(GestureTest, TheInnermostRecogniserWinsAndLocationsConvert) {
    auto innerTap = std::make_shared<ui::TapGestureRecognizer>();
    gfx::Point where;
    struct Target {
        gfx::Point* where;
        std::shared_ptr<TouchLog> view;
        // Converts the tap location into `view`'s coordinates when the recogniser fires.
        void hit(ui::GestureRecognizer& r) { *where = r.locationInView(view.get()); }
    };
    auto target = std::make_shared<Target>(Target{&where, inner});
    innerTap->addTarget(target, &Target::hit);
    inner->addGestureRecognizer(innerTap);
    // Inner starts at (100, 100), so (110, 120) in the window is (10, 20) in inner. Panel's
    // recogniser stays silent because inner's own recogniser wins.
    finger.tap({110, 120});
    EXPECT_EQ(where, (gfx::Point{10, 20}));
    EXPECT_TRUE(recorder->states.empty());
}

TEST_F(GestureTest, ARecogniserMovesBetweenViewsAndLeavesWithItsView) {
    // Passed straight from the list it leaves.
    tap.reset();
    inner->addGestureRecognizer(panel->gestureRecognizers()[0]);
    EXPECT_TRUE(panel->gestureRecognizers().empty());
    ASSERT_EQ(inner->gestureRecognizers().size(), 1u);
    // The list holds base recognisers, so the typed handle is recovered with a cast.
    tap = std::static_pointer_cast<ui::TapGestureRecognizer>(inner->gestureRecognizers()[0]);
    EXPECT_EQ(tap->view(), inner);
    inner->removeGestureRecognizer(*tap);
    EXPECT_EQ(tap->view(), nullptr);
    finger.tap(*inner);
    EXPECT_TRUE(recorder->states.empty());
}

TEST_F(GestureTest, TouchesNobodyTakesReachNoView) {
    // With both panel and window closed to touches, no view takes the tap, so nothing is logged
    // and nothing is recognised.
    panel->setUserInteractionEnabled(false);
    window->setUserInteractionEnabled(false);
    finger.tap({10, 10});
    EXPECT_TRUE(recorder->states.empty());
    EXPECT_TRUE(panel->phases.empty());
}
