/*
 * Checks a text field's editing life and its drawing, using two fields placed in a test window.
 * The first tests cover which field is first responder, and how taps, leaving the window and being
 * disabled end or refuse editing. Others cover how the border style reaches the layer and what the
 * rendered pixels show. A table-driven test replays key and composition calls on one field and
 * checks the text and caret that result, where the caret is a byte offset into UTF-8 text. Each
 * table case resets the field, and the check after the loop depends on the text the last case
 * left.
 */
#include "platform/ui/TextField.h"

#include "tests/fixtures/ui/PixelReader.h"
#include "tests/fixtures/ui/TestWindow.h"
#include "tests/fixtures/ui/TouchDriver.h"
#include "tests/fixtures/ui/UITestEnvironment.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using gfx::Rect;
using ui::TextField;

// Both fields are 200 by 30 at x 10, one at y 10 and one at y 60, so a point such as (300, 400)
// hits neither of them.
class TextFieldTest : public testing_support::UITestEnvironment {
protected:
    TextFieldTest() {
        window->addSubview(first);
        window->addSubview(second);
    }

    std::shared_ptr<testing_support::TestWindow> window = testing_support::TestWindow::make();
    std::shared_ptr<TextField> first = std::make_shared<TextField>(Rect{10, 10, 200, 30});
    std::shared_ptr<TextField> second = std::make_shared<TextField>(Rect{10, 60, 200, 30});
};

TEST_F(TextFieldTest, ATapBeginsEditingAndOneFieldEditsAtATime) {
    testing_support::tap(*first);
    EXPECT_TRUE(first->isEditing());
    EXPECT_EQ(window->firstResponder(), first);
    testing_support::tap(*second);
    EXPECT_TRUE(second->isEditing());
    EXPECT_FALSE(first->isEditing());

    // A touch anywhere else ends the editing.
    testing_support::TouchDriver(*window).tap({300, 400});
    EXPECT_FALSE(second->isEditing());
    EXPECT_EQ(window->firstResponder(), nullptr);
    // Editing again so that the explicit resign below has something to end.
    testing_support::tap(*second);

    // Resigning reports true only when it ended editing; the second call finds nothing to end and
    // reports false.
    EXPECT_TRUE(second->resignFirstResponder());
    EXPECT_FALSE(second->isEditing());
    EXPECT_FALSE(second->resignFirstResponder());
    EXPECT_TRUE(first->becomeFirstResponder());
    EXPECT_TRUE(first->isEditing());
}

TEST_F(TextFieldTest, OnlyAFieldInAWindowEditsAndLeavingTheWindowEndsIt) {
    ASSERT_TRUE(first->becomeFirstResponder());
    first->removeFromSuperview();
    // Removing the field from its superview ends its editing, and a field outside any window
    // refuses to begin again.
    EXPECT_FALSE(first->isEditing());
    EXPECT_FALSE(first->becomeFirstResponder());

    // A screen that leaves takes its field's editing with it.
    auto screen = std::make_shared<ui::View>(window->bounds());
    screen->addSubview(first);
    window->addSubview(screen);
    ASSERT_TRUE(first->becomeFirstResponder());
    screen->removeFromSuperview();
    EXPECT_FALSE(first->isEditing());
    EXPECT_EQ(window->firstResponder(), nullptr);

    // A disabled field ignores taps.
    second->setEnabled(false);
    testing_support::tap(*second);
    EXPECT_FALSE(second->isEditing());
}

TEST_F(TextFieldTest, ARoundedBorderFramesTheFieldThroughItsLayer) {
    first->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    EXPECT_GT(first->layer().borderWidth(), 0);
    EXPECT_GT(first->layer().cornerRadius(), 0);
    first->setBorderStyle(ui::TextBorderStyle::None);
    EXPECT_EQ(first->layer().borderWidth(), 0);
    EXPECT_EQ(first->layer().cornerRadius(), 0);
}

TEST_F(TextFieldTest, ShowsItsTextOrElseItsPlaceholderInGreyInsideItsRoundedFrame) {
    const gfx::Color white = gfx::Color::whiteColor(), blue = gfx::Color::rgba(0, 0, 1);
    window->setBackgroundColor(white);
    first->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    first->setFont(ui::Font::boldSystemFont(20));
    first->setPlaceholder("请输入");
    first->setTextColor(blue);
    // Inset by 2 so that the border's own pixels are counted neither as ink nor as placeholder
    // grey.
    gfx::Rect inside = first->frame().insetBy(2, 2);

    auto placeholder = testing_support::render(window);
    EXPECT_TRUE(placeholder.shows({10.2, 25}, gfx::Color::white(0.75), 40)); // the border
    gfx::Rect ink = placeholder.inkBounds(inside, white);
    // Ink starts no further left than the frame's edge at 10 plus a 7-point inset, with one point
    // of slack: at 16 or beyond.
    EXPECT_GE(ink.minX(), 10 + 7 - 1); // inset from the rounded border
    // The placeholder is drawn in a light grey, and none of it uses the text colour.
    EXPECT_GT(placeholder.count(inside, gfx::Color::white(0.7)), 10);
    EXPECT_EQ(placeholder.count(inside, blue), 0);

    first->setText("你好");
    auto text = testing_support::render(window);
    // Once there is text, blue ink appears and the placeholder grey is gone.
    EXPECT_GT(text.count(inside, blue), 10);
    EXPECT_EQ(text.count(inside, gfx::Color::white(0.7)), 0);
}

namespace {

using Move = ui::TextInput::CaretMove;

// One table row: a name for the trace, the calls to run on the editing field, and the text and
// byte caret expected afterwards.
struct EditCase {
    const char* name;
    std::function<void(TextField&)> steps;
    std::string text;
    std::size_t caret;
};

} // namespace

// Typing into the editing field: the caret moves and deletes by whole characters as a reader sees
// them (a Chinese character, an emoji with its skin tone), a composition is replaced by what is
// committed and holds the keys while it lasts, and what comes in stays on one line.
TEST_F(TextFieldTest, TypingEditsAtTheCaretByWholeCharacters) {
    const std::string thumb = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"; // thumbs up, medium skin tone
    // Each expected caret is a UTF-8 byte offset: "你们好" with the caret after 们 gives 6, and "a你"
    // gives 1 + 3 = 4. In the pasted case, 19 is the length of the whole cleaned text: line breaks
    // and the tab became single spaces, and the control character and broken byte sequences were
    // dropped.
    const EditCase cases[] = {
        {"Chinese, with the caret moved back one character",
         [](TextField& f) {
             f.insertText("你好");
             // One step back from the end passes over 好 as a whole, so 们 lands between the two
             // characters.
             f.moveCaret(Move::Backward);
             f.insertText("们");
         },
         "你们好", 6},
        {"Backspace and Delete take whole characters",
         [&](TextField& f) {
             f.insertText("a" + thumb + "中b");
             // The two backward moves pass over b and 中, leaving the caret between the emoji and
             // 中. Backspace then removes the whole emoji with its tone, and Delete removes 中.
             f.moveCaret(Move::Backward);
             f.moveCaret(Move::Backward);
             f.deleteBackward();
             f.deleteForward();
         },
         "ab", 1},
        {"Home, End and the ends of the text",
         [](TextField& f) {
             f.insertText("xy");
             // At the start, Backward and Backspace do nothing; at the end, Forward and Delete do
             // nothing, so only the inserted brackets change the text.
             f.moveCaret(Move::ToStart);
             f.moveCaret(Move::Backward);
             f.deleteBackward();
             f.insertText("<");
             f.moveCaret(Move::ToEnd);
             f.moveCaret(Move::Forward);
             f.deleteForward();
             f.insertText(">");
         },
         "<xy>", 4},
        {"a composition is replaced by what is committed",
         [](TextField& f) {
             f.insertText("a");
             // Each setMarkedText replaces the previous composition, and committing 你 replaces it
             // again, giving "a你" with the caret after its 4 bytes.
             f.setMarkedText("ni", 2);
             f.setMarkedText("ni'h", 4);
             f.insertText("你");
         },
         "a你", 4},
        {"keys do nothing while composing, and an ended composition leaves nothing",
         [](TextField& f) {
             f.insertText("ab");
             // While "zh" is marked, Backspace and the caret move are ignored. Clearing the marked
             // text ends the composition with nothing inserted. Only then does Backspace remove b,
             // which shows the caret never went to the start.
             f.setMarkedText("zh", 1);
             f.deleteBackward();
             f.moveCaret(Move::ToStart);
             f.setMarkedText("", 0);
             f.deleteBackward();
         },
         "a", 1},
        {"pasted lines become one, control characters and broken bytes go",
         [](TextField& f) { f.insertText("one\r\ntwo\nthree\tfour\x01\xC3(\xE4\xB8"); },
         "one two three four(", 19},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one field, so each starts from empty text and begins editing again.
        first->setText("");
        ASSERT_TRUE(first->becomeFirstResponder());
        c.steps(*first);
        EXPECT_EQ(first->text(), c.text);
        EXPECT_EQ(first->caretIndex(), c.caret);
        EXPECT_EQ(first->markedText(), "");
    }

    // A field that is not editing takes no typing.
    first->resignFirstResponder();
    // The field still holds the last case's text, and these calls must leave it unchanged.
    first->insertText("z");
    first->deleteBackward();
    EXPECT_EQ(first->text(), "one two three four(");
}

// While editing the field shows a blue caret after the text and the composition underlined at
// it; a text longer than the field slides so that the caret stays in view.
TEST_F(TextFieldTest, AnEditingFieldShowsItsCaretAndComposition) {
    const gfx::Color white = gfx::Color::whiteColor(), caret = gfx::Color::rgb255(0, 122, 255);
    window->setBackgroundColor(white);
    gfx::Rect inside = first->frame();
    first->setText("你好");
    // Before editing, no pixel has the caret colour.
    EXPECT_EQ(testing_support::render(window).count(inside, caret), 0) << "no caret before editing";

    ASSERT_TRUE(first->becomeFirstResponder());
    auto editing = testing_support::render(window);
    gfx::Rect ink = editing.inkBounds(inside, white);
    EXPECT_GT(editing.count(inside, caret), 10);
    gfx::Rect caretRect = first->caretRectInWindow();
    // The caret's centre must lie within 2 points of the right end of the drawn text.
    EXPECT_NEAR(caretRect.midX(), ink.maxX(), 2) << "the caret after the text";

    first->setMarkedText("ma", 2);
    auto composing = testing_support::render(window);
    // The underline runs from just right of the caret before composing to just left of the caret
    // after it, 1.5 points high along the bottom of the caret rect.
    gfx::Rect underline{caretRect.maxX() + 1, caretRect.maxY() - 1.5,
                        first->caretRectInWindow().minX() - caretRect.maxX() - 2, 1.5};
    EXPECT_GT(first->caretRectInWindow().midX(), caretRect.midX() + 10) << "the caret after the composition";
    EXPECT_TRUE(composing.hasInk(underline, white)) << "underlined";

    // Sixty w's are wider than the 200-point field, so the text must slide for the caret to stay
    // visible.
    first->setText(std::string(60, 'w'));
    auto slid = testing_support::render(window);
    gfx::Rect end = first->caretRectInWindow();
    EXPECT_LE(end.maxX(), inside.maxX() + 0.5);
    EXPECT_GT(end.minX(), inside.maxX() - 8) << "the caret at the field's right edge";
    // Caret-coloured pixels must appear within the rightmost 8 points of the field.
    EXPECT_GT(slid.count({inside.maxX() - 8, inside.minY(), 8, inside.height()}, caret), 4);
}
