#include "platform/desktop/WindowInput.h"

#include "platform/core/RunLoop.h"
#include "platform/desktop/EventClock.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/ui/ActionRecorder.h"
#include "tests/fixtures/ui/ApplicationTestEnvironment.h"

#include <cmath>
#include <gtest/gtest.h>

using desktop::WindowInput;
using gfx::Point;
using gfx::Rect;
using Unit = WindowInput::ScrollUnit;

namespace {

constexpr double frame = 1.0 / 60;

std::shared_ptr<ui::ScrollView> makeScrollView(Rect frame, gfx::Size content) {
    auto scroll = std::make_shared<ui::ScrollView>(frame);
    scroll->setContentSize(content);
    return scroll;
}

} // namespace

class WindowInputTest : public testing_support::ApplicationTestEnvironment {
protected:
    WindowInputTest() { advance(0); }

    // Events handled as they come: each at the moment it is handled.
    static double now() { return core::RunLoop::main().now(); }

    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::Window> window = showInWindow(root);
    WindowInput input{window};
};

// A press, moves and a release are one finger: a drag scrolls with the finger and the content
// coasts on after the release, slowing to rest; a press and release in place is a tap.
TEST_F(WindowInputTest, APointerDragScrollsAndCoastsAndAClickIsATap) {
    auto scroll = makeScrollView({0, 0, 375, 667}, {375, 5000});
    root->view()->addSubview(scroll);
    input.press({100, 500}, now());
    for (double y = 480; y >= 200; y -= 20) {
        advance(frame);
        input.drag({100, y}, now());
    }
    input.release({100, 200}, now());
    double released = scroll->contentOffset().y;
    EXPECT_GT(released, 250);
    EXPECT_TRUE(scroll->isDecelerating());
    advance(0.2);
    EXPECT_GT(scroll->contentOffset().y, released + 100) << "coasts on with the finger's velocity";
    advance(10);
    EXPECT_FALSE(scroll->isDecelerating());
    double rest = scroll->contentOffset().y;

    auto button = std::make_shared<ui::View>(Rect{20, 20, 60, 60});
    root->view()->addSubview(button); // over the list
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    auto recorder = testing_support::ActionRecorder::make();
    tap->addTarget(recorder, &testing_support::ActionRecorder::gestureAction);
    button->addGestureRecognizer(tap);
    input.press({50, 50}, now());
    advance(0.05);
    input.release({50, 50}, now());
    advance(0);
    ASSERT_EQ(recorder->states.size(), 1u);
    EXPECT_EQ(recorder->states[0], ui::GestureRecognizer::Recognized);
    EXPECT_EQ(scroll->contentOffset().y, rest) << "a click does not scroll";
}

// Moves and releases without a press (a button held elsewhere), and a cancel, reach nobody.
TEST_F(WindowInputTest, MovesWithoutAPressAndCancelledDragsLeaveTheContent) {
    auto scroll = makeScrollView({0, 0, 375, 667}, {375, 5000});
    root->view()->addSubview(scroll);
    input.drag({100, 300}, now());
    input.release({100, 100}, now());
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));

    input.press({100, 500}, now());
    advance(frame);
    input.drag({100, 400}, now());
    input.cancel(now());
    advance(0);
    EXPECT_FALSE(window->touchDispatcher().isTracking());
    input.release({100, 100}, now());
    advance(5);
    EXPECT_EQ(scroll->contentOffset().y, 100) << "left where the finger had it, not flung";
}

// The wheel moves the innermost scroll view under the pointer that can move that way: a notch is
// the visible extent to the power 2/3, touchpad deltas are points; an inner view at its end, or
// one that does not scroll along the axis, hands the scroll outwards; nothing else scrolls.
TEST_F(WindowInputTest, WheelAndTouchpadScrollTheScrollViewUnderThePointer) {
    auto outer = makeScrollView({0, 0, 375, 667}, {375, 3000});
    auto inner = makeScrollView({0, 100, 375, 216}, {375, 600});
    auto sideways = makeScrollView({0, 400, 375, 100}, {2000, 100});
    auto plain = std::make_shared<ui::View>(Rect{0, 600, 375, 40});
    for (auto& view : std::vector<std::shared_ptr<ui::View>>{inner, sideways, plain})
        outer->addSubview(view);
    root->view()->addSubview(outer);

    struct Case {
        const char* name;
        Point at;
        Point delta;
        Unit unit;
        Point innerOffset;
        Point outerOffset;
        Point sidewaysOffset;
    };
    double notch216 = std::pow(216.0, 2.0 / 3.0), notch375 = std::pow(375.0, 2.0 / 3.0);
    const Case cases[] = {
        {"a notch over the inner list", {10, 150}, {0, 1}, Unit::WheelNotches, {0, notch216}, {0, 0}, {0, 0}},
        {"touchpad points over it", {10, 150}, {0, 30}, Unit::Points, {0, notch216 + 30}, {0, 0}, {0, 0}},
        {"past the inner end the outer scrolls", {10, 150}, {0, 500}, Unit::Points, {0, 384}, {0, 0}, {0, 0}},
        {"at the inner end", {10, 150}, {0, 50}, Unit::Points, {0, 384}, {0, 50}, {0, 0}},
        {"sideways over a vertical list goes nowhere",
         {10, 50},
         {3, 0},
         Unit::WheelNotches,
         {0, 384},
         {0, 50},
         {0, 0}},
        {"sideways over the sideways strip",
         {10, 360},
         {1, 0},
         Unit::WheelNotches,
         {0, 384},
         {0, 50},
         {notch375, 0}},
        {"down over the sideways strip moves the outer",
         {10, 360},
         {0, 10},
         Unit::Points,
         {0, 384},
         {0, 60},
         {notch375, 0}},
        {"over a plain view the outer scrolls",
         {10, 560},
         {0, -20},
         Unit::Points,
         {0, 384},
         {0, 40},
         {notch375, 0}},
        {"back up past the top stops at it",
         {10, 300},
         {0, -1000},
         Unit::Points,
         {0, 384},
         {0, 0},
         {notch375, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input.scroll(c.at, c.delta, c.unit);
        EXPECT_NEAR(inner->contentOffset().y, c.innerOffset.y, 1e-9);
        EXPECT_NEAR(outer->contentOffset().y, c.outerOffset.y, 1e-9);
        EXPECT_NEAR(sideways->contentOffset().x, c.sidewaysOffset.x, 1e-9);
    }
    EXPECT_FALSE(input.scroll({10, 150}, {NAN, 1}, Unit::Points));
    EXPECT_FALSE(input.scroll({10, 150}, {0, 0}, Unit::Points));
}

namespace {

class ReturnRecorder : public ui::TextFieldDelegate {
public:
    std::optional<bool> textFieldShouldReturn(ui::TextField& field) override {
        returned.push_back(field.text());
        return false;
    }
    std::vector<std::string> returned;
};

} // namespace

// Typing reaches the field a click began editing: committed text, the composition while it lasts,
// the editing keys and Return (the field's delegate acts). Once a click elsewhere has ended the
// editing, typing goes nowhere.
TEST_F(WindowInputTest, TypingGoesToTheFieldAClickBeganEditing) {
    using Key = WindowInput::Key;
    auto field = std::make_shared<ui::TextField>(Rect{20, 100, 300, 40});
    auto delegate = std::make_shared<ReturnRecorder>();
    field->setDelegate(delegate);
    root->view()->addSubview(field);
    EXPECT_FALSE(input.insertText("lost")) << "no field edits yet";

    input.press({100, 120}, now());
    input.release({100, 120}, now());
    ASSERT_EQ(input.textInput().get(), field.get());
    input.insertText("ab");
    input.setMarkedText("ni", 2);
    EXPECT_EQ(field->markedText(), "ni");
    EXPECT_EQ(field->text(), "ab") << "a composition is not text yet";
    input.insertText("你");
    for (Key key : {Key::Left, Key::Left, Key::Delete, Key::End, Key::Backspace, Key::Home})
        input.key(key);
    input.insertText("[");
    EXPECT_EQ(field->text(), "[a");
    input.key(Key::Return);
    EXPECT_EQ(delegate->returned, std::vector<std::string>{"[a"});

    input.press({100, 400}, now());
    input.release({100, 400}, now());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(input.textInput(), nullptr);
    EXPECT_FALSE(input.insertText("x"));
    EXPECT_FALSE(input.key(Key::Backspace));
    EXPECT_EQ(field->text(), "[a");
}

// Escape acts on what is on top: here the navigation goes back a screen, animated.
TEST_F(WindowInputTest, EscapeGoesBackTheTopNavigation) {
    auto first = std::make_shared<ui::ViewController>();
    auto navigation = std::make_shared<ui::NavigationController>(first);
    window->setRootViewController(navigation);
    advance(0);
    EXPECT_FALSE(input.key(WindowInput::Key::Escape));
    navigation->pushViewController_animated(std::make_shared<ui::ViewController>(), false);
    advance(0);
    EXPECT_TRUE(input.key(WindowInput::Key::Escape));
    EXPECT_TRUE(navigation->isTransitioning()) << "animated";
    advance(1);
    EXPECT_EQ(navigation->topViewController(), first);
}

TEST_F(WindowInputTest, AWindowThatIsGoneTakesNothing) {
    WindowInput orphan{std::weak_ptr<ui::Window>()};
    orphan.press({1, 1}, 0);
    orphan.drag({2, 2}, 0);
    orphan.release({2, 2}, 0);
    orphan.cancel(0);
    EXPECT_FALSE(orphan.scroll({1, 1}, {0, 1}, Unit::Points));
    EXPECT_FALSE(orphan.key(WindowInput::Key::Escape));
    EXPECT_FALSE(orphan.insertText("x"));
}

// A flick whose events wait in the queue while the app is busy: the touches carry the events' own
// times, so the content coasts with the velocity the hand had, as if they had been handled at once.
TEST_F(WindowInputTest, AFlickHandledLateCoastsWithTheVelocityOfItsEvents) {
    auto scroll = makeScrollView({0, 0, 375, 667}, {375, 20000});
    root->view()->addSubview(scroll);
    desktop::EventClock clock;
    const std::uint32_t pressedAt = 50000; // the display server's milliseconds
    input.press({100, 600}, clock.loopTime(pressedAt, now()));
    // Eight moves of 20 points, 10 ms apart (2000 points a second), and the release with the last:
    // all of them reach the app in one turn, 0.2 s after the last was made.
    advance(0.08 + 0.2);
    for (int i = 1; i <= 8; ++i)
        input.drag({100, 600 - 20.0 * i}, clock.loopTime(pressedAt + 10 * i, now()));
    input.release({100, 440}, clock.loopTime(pressedAt + 80, now()));
    double released = scroll->contentOffset().y;
    EXPECT_NEAR(released, 160, 1e-9) << "the content followed the finger all the way";
    ASSERT_TRUE(scroll->isDecelerating()) << "a flick coasts";
    advance(30);
    const double lambda = -1000 * std::log(ui::ScrollView::decelerationRate);
    EXPECT_NEAR(scroll->contentOffset().y - released, 2000 / lambda, 2)
        << "at the hand's 2000 points a second";
}
