/*
 * Tests the button that keeps one colour per control state and paints the one for its current
 * state onto its background, or onto its layer's border for border colours. Touches from a
 * TouchDriver on the fixture's window cover the press path. Direct calls to the state setters
 * cover which state wins: disabled over selected over highlighted over normal. They also cover
 * what happens when a state has no colour, or when an absent colour is passed.
 */
#include "app/UIColorButton.h"

#include "tests/fixtures/ui/TestWindow.h"
#include "tests/fixtures/ui/TouchDriver.h"
#include "tests/fixtures/ui/UITestEnvironment.h"

#include <gtest/gtest.h>

using gfx::Color;
using ui::ControlState;

namespace {

const Color guideGreen = Color::rgb255(215, 249, 78);
const Color red = Color::rgba(1, 0, 0);
const Color green = Color::rgba(0, 1, 0);
const Color blue = Color::rgba(0, 0, 1);
const Color grey = Color::white(0.5);

} // namespace

class UIColorButtonTest : public testing_support::UITestEnvironment {
protected:
    // The button must sit in the window before a TouchDriver is made on that window, so touches
    // delivered there reach it.
    UIColorButtonTest() { window->addSubview(button); }

    std::shared_ptr<testing_support::TestWindow> window = testing_support::TestWindow::make();
    std::shared_ptr<UIColorButton> button = std::make_shared<UIColorButton>(gfx::Rect{100, 100, 200, 55});
};

TEST_F(UIColorButtonTest, NormalAndHighlightedColoursFollowAPress) {
    button->setColor_forState(guideGreen, ControlState::Normal);
    button->setColor_forState(guideGreen.withAlpha(0.5), ControlState::Highlighted);
    EXPECT_EQ(button->backgroundColor(), guideGreen);

    testing_support::TouchDriver finger(*window);
    finger.down(*button);
    EXPECT_EQ(button->backgroundColor(), guideGreen.withAlpha(0.5));
    // Dragging off the button ends the highlight, so the normal colour comes back; dragging back
    // in and lifting still ends on normal.
    finger.dragOutside(*button);
    EXPECT_EQ(button->backgroundColor(), guideGreen);
    finger.dragInside(*button);
    finger.up();
    EXPECT_EQ(button->backgroundColor(), guideGreen);

    // No colour for disabled or selected: whatever was shown stays.
    button->setHighlighted(true);
    button->setEnabled(false);
    EXPECT_EQ(button->backgroundColor(), guideGreen.withAlpha(0.5));
    button->setEnabled(true);
    button->setHighlighted(false);
    // After the highlight is cleared the normal colour is shown, and selecting finds no Selected
    // colour, so normal stays.
    button->setSelected(true);
    EXPECT_EQ(button->backgroundColor(), guideGreen);
}

TEST_F(UIColorButtonTest, DisabledBeatsSelectedBeatsHighlightedAndCombinedKeysAreNeverRead) {
    button->setColor_forState(red, ControlState::Normal);
    button->setColor_forState(green, ControlState::Highlighted);
    button->setColor_forState(blue, ControlState::Disabled);
    button->setColor_forState(grey, ControlState::Selected);
    // A colour stored under a combined state is kept in the dictionary, but the cases below show
    // it is never chosen.
    button->setColor_forState(Color::black(), ControlState::Selected | ControlState::Highlighted);
    EXPECT_EQ(button->colorDicts()->count(5), 1u); // stored all the same

    struct Case {
        bool enabled, selected, highlighted;
        Color shown;
    };
    // Row four shows grey rather than black, so selected and highlighted together read only the
    // Selected entry; rows five and six show blue whatever the other flags are.
    const Case cases[] = {
        {true, false, false, red}, {true, false, true, green}, {true, true, false, grey},
        {true, true, true, grey},  {false, true, true, blue},  {false, false, false, blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << c.selected << c.highlighted);
        // Every row sets all three flags, so no state is carried over from the row before.
        button->setEnabled(c.enabled);
        button->setSelected(c.selected);
        button->setHighlighted(c.highlighted);
        EXPECT_EQ(button->backgroundColor(), c.shown);
    }
}

TEST_F(UIColorButtonTest, BorderColoursWorkLikeBackgroundColoursWithoutTouchingTheWidth) {
    button->setBorderColor_forState(red, ControlState::Normal);
    EXPECT_EQ(button->layer().borderColor(), red);
    EXPECT_EQ(button->layer().borderWidth(), 0);
    // Setting a border colour leaves the background dictionary unmade and the background unset.
    EXPECT_EQ(button->colorDicts(), nullptr); // the other dictionary is made by its own setter
    EXPECT_EQ(button->backgroundColor(), std::nullopt);

    button->setHighlighted(true);
    // With no Highlighted border colour, the shown border keeps the normal red.
    EXPECT_EQ(button->layer().borderColor(), red);
    button->setBorderColor_forState(green, ControlState::Highlighted); // the current state: at once
    EXPECT_EQ(button->layer().borderColor(), green);
}

TEST_F(UIColorButtonTest, AnAbsentColourCreatesTheDictionaryKeepsWhatIsStoredAndStillRefreshes) {
    EXPECT_EQ(button->colorDicts(), nullptr);
    button->setColor_forState(std::nullopt, ControlState::Normal);
    ASSERT_NE(button->colorDicts(), nullptr);
    EXPECT_TRUE(button->colorDicts()->empty());

    button->setColor_forState(red, ControlState::Normal);
    button->setBackgroundColor(blue); // painted over by someone else
    // An absent colour leaves the stored red in place, yet it still repaints the current state,
    // which overwrites the blue set directly.
    button->setColor_forState(std::nullopt, ControlState::Normal);
    EXPECT_EQ(button->colorDicts()->at(0), red);
    EXPECT_EQ(button->backgroundColor(), red);
}
