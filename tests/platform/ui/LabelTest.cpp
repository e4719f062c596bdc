/*
 * Tests Label: measuring CJK text, wrapping by line count and width, quiet handling of empty text,
 * invalid text and bad font sizes, sizeToFit, and drawing inside the frame. Measurements are
 * compared with a TextLayout built directly, with multiples of the same text, and with the font
 * size. The drawing cases render into a white window and check that the ink stays inside the
 * label's frame and where the alignment puts it.
 */
#include "platform/ui/Label.h"

#include "platform/ui/Screen.h"
#include "tests/fixtures/ui/PixelReader.h"
#include "tests/fixtures/ui/TestWindow.h"
#include "tests/fixtures/ui/UITestEnvironment.h"

#include <cmath>
#include <gtest/gtest.h>

using ui::Font;
using ui::Label;
using ui::TextLayout;

class LabelTest : public testing_support::UITestEnvironment {};

TEST_F(LabelTest, ChineseTextIsMeasuredWithRealGlyphsAndConsistently) {
    Label label;
    label.setText("复制成功");
    label.setFont(Font::systemFont(17));
    gfx::Size size = label.sizeThatFits({});
    // Four glyphs at 17 points should each be close to one em wide: 54.4 to 81.6 in total.
    EXPECT_GT(size.width, 4 * 17 * 0.8);
    EXPECT_LT(size.width, 4 * 17 * 1.2);
    EXPECT_GT(size.height, 17);
    // Measuring twice must give exactly the same size.
    EXPECT_EQ(label.sizeThatFits({}), size);

    TextLayout layout("复制成功", Font::systemFont(17), std::nullopt, 1, ui::TextAlignment::Natural);
    EXPECT_EQ(layout.unknownGlyphCount(), 0);          // a CJK font was found
    EXPECT_NEAR(layout.size().width, size.width, 0.5); // the label rounds up to whole pixels only
    double scale = ui::Screen::main().scale();
    // Width times screen scale is a whole number. At scale 2, for example, widths come in steps of
    // 0.5.
    EXPECT_EQ(std::fmod(size.width * scale, 1.0), 0);

    Label doubled;
    doubled.setText("复制成功复制成功");
    EXPECT_NEAR(doubled.sizeThatFits({}).width, 2 * layout.size().width, 1);

    Label bold;
    bold.setText("复制成功");
    bold.setFont(Font::boldSystemFont(34));
    // Twice the point size in bold should come to nearly twice the width, more than 1.9 times.
    EXPECT_GT(bold.sizeThatFits({}).width, 1.9 * layout.size().width);
}

TEST_F(LabelTest, OneLineIgnoresTheWidthAndSeveralLinesWrapAtIt) {
    Label label;
    label.setText("表情包表情包表情包表情包表情包");
    // With the default single line, the width limit of 50 is ignored, and fifteen glyphs come out
    // well over 100.
    gfx::Size oneLine = label.sizeThatFits({50, 0});
    EXPECT_GT(oneLine.width, 100);

    label.setNumberOfLines(0);
    // Zero lines means no limit. The text wraps within 50 and needs more than three lines.
    gfx::Size wrapped = label.sizeThatFits({50, 0});
    EXPECT_LE(wrapped.width, 50);
    EXPECT_GT(wrapped.height, 3 * oneLine.height);

    label.setNumberOfLines(2);
    gfx::Size two = label.sizeThatFits({50, 0});
    EXPECT_NEAR(two.height, 2 * oneLine.height, 2);
    EXPECT_EQ(label.textLayout(50.0)->lineCount(), 2);

    // An unbounded width (or one beyond what pango counts) wraps nothing.
    label.setNumberOfLines(0);
    // HUGE_VAL is infinite. Each of these widths must give the same single line as no width at
    // all.
    for (double unbounded : {HUGE_VAL, 1e300, 3e6}) {
        EXPECT_EQ(label.sizeThatFits({unbounded, 0}), oneLine) << unbounded;
        EXPECT_EQ(label.textLayout(unbounded)->lineCount(), 1);
    }
}

TEST_F(LabelTest, EmptyOrInvalidTextMeasuresQuietly) {
    Label label;
    // An empty label measures zero whatever size it is offered.
    EXPECT_EQ(label.sizeThatFits({100, 100}), (gfx::Size{0, 0}));
    // The bytes after "ok" are invalid UTF-8; the label must measure just "ok" rather than fail.
    label.setText(std::string("ok\xff\xfe", 4)); // not UTF-8 past "ok"
    gfx::Size size = label.sizeThatFits({});
    Label ok;
    ok.setText("ok");
    EXPECT_EQ(size, ok.sizeThatFits({}));

    ok.setFont(Font::systemFont(-3)); // no such size: measured as nothing rather than failing
    // The negative size is clamped to 0, so the text measures at most 1 point wide.
    EXPECT_EQ(ok.font().pointSize(), 0);
    EXPECT_LE(ok.sizeThatFits({}).width, 1);
}

TEST_F(LabelTest, SizeToFitKeepsTheOriginAndLabelsTakeNoTouches) {
    Label label(gfx::Rect{10, 20, 1, 1});
    label.setText("QQ");
    label.sizeToFit();
    // sizeToFit changes only the size, keeping the origin given in the constructor.
    EXPECT_EQ(label.frame().origin, (gfx::Point{10, 20}));
    EXPECT_EQ(label.frame().size, label.sizeThatFits({}));
    EXPECT_FALSE(label.isUserInteractionEnabled());
}

TEST_F(LabelTest, TheTextIsDrawnInsideTheFrameWhereItWasMeasured) {
    const gfx::Color white = gfx::Color::whiteColor();
    struct Case {
        const char* name;
        ui::TextAlignment alignment;
        int lines;
        std::string text;
    } cases[] = {
        {"centred, one line", ui::TextAlignment::Center, 1, "复制成功"},
        {"left, one line", ui::TextAlignment::Left, 1, "复制成功"},
        {"too long for one line: cut at the frame", ui::TextAlignment::Left, 1,
         "复制成功复制成功复制成功复制成功"},
        {"wrapped over more lines than fit: cut at the frame", ui::TextAlignment::Left, 0,
         "复制成功复制成功复制成功复制成功复制成功复制成功复制成功复制成功"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_shared<testing_support::TestWindow>(gfx::Rect{0, 0, 200, 100});
        window->setBackgroundColor(white);
        auto label = std::make_shared<Label>(gfx::Rect{20, 30, 120, 40});
        label->setText(c.text);
        label->setTextAlignment(c.alignment);
        label->setNumberOfLines(c.lines);
        window->addSubview(label);

        // The frame covers x 20 to 140 and y 30 to 70, and every case must keep its ink inside
        // those limits.
        auto pixels = testing_support::render(window);
        gfx::Rect ink = pixels.inkBounds({0, 0, 200, 100}, white);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.minX(), 20);
        EXPECT_LE(ink.maxX(), 140);
        EXPECT_GE(ink.minY(), 30);
        EXPECT_LE(ink.maxY(), 70);
        gfx::Size measured = label->sizeThatFits({120, 0});
        // The exact position is checked only when the text fits on one line; text that overflows
        // or wraps is checked just for filling the frame.
        if (measured.width <= 120 && c.lines == 1) {
            // Centred vertically; across, where the alignment puts the measured width.
            EXPECT_NEAR(ink.midY(), 50, 3);
            // A centred 68-point measure starts at 20 + (120 - 68) / 2 = 46; left-aligned text
            // starts at the frame's edge, 20.
            double left = c.alignment == ui::TextAlignment::Center ? 20 + (120 - measured.width) / 2 : 20;
            EXPECT_NEAR(ink.minX(), left, 2);
            EXPECT_NEAR(ink.maxX(), left + measured.width, 2);
        } else {
            EXPECT_GT(ink.width(), 100); // it fills the frame
        }
    }
}
