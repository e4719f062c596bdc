#include "platform/ui/TextField.h"

#include "tests/fixtures/ui/PixelReader.h"
#include "tests/fixtures/ui/TestWindow.h"
#include "tests/fixtures/ui/TouchDriver.h"
#include "tests/fixtures/ui/UITestEnvironment.h"

#include <gtest/gtest.h>

using gfx::Rect;
using ui::TextField;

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
    testing_support::tap(*second);
    EXPECT_TRUE(second->isEditing());
    EXPECT_FALSE(first->isEditing());

    EXPECT_TRUE(second->resignFirstResponder());
    EXPECT_FALSE(second->isEditing());
    EXPECT_FALSE(second->resignFirstResponder());
    EXPECT_TRUE(first->becomeFirstResponder());
    EXPECT_TRUE(first->isEditing());
}

TEST_F(TextFieldTest, OnlyAFieldInAWindowEditsAndLeavingTheWindowEndsIt) {
    ASSERT_TRUE(first->becomeFirstResponder());
    first->removeFromSuperview();
    EXPECT_FALSE(first->isEditing());
    EXPECT_FALSE(first->becomeFirstResponder());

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
    gfx::Rect inside = first->frame().insetBy(2, 2);

    auto placeholder = testing_support::render(window);
    EXPECT_TRUE(placeholder.shows({10.2, 25}, gfx::Color::white(0.75), 40)); // the border
    gfx::Rect ink = placeholder.inkBounds(inside, white);
    EXPECT_GE(ink.minX(), 10 + 7 - 1); // inset from the rounded border
    EXPECT_GT(placeholder.count(inside, gfx::Color::white(0.7)), 10);
    EXPECT_EQ(placeholder.count(inside, blue), 0);

    first->setText("你好");
    auto text = testing_support::render(window);
    EXPECT_GT(text.count(inside, blue), 10);
    EXPECT_EQ(text.count(inside, gfx::Color::white(0.7)), 0);
}
