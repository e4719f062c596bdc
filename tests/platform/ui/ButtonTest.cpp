/*
 * Tests how a button picks its title, title colour, image and background for its current state,
 * and how its label and image view follow that choice. Values missing for a state come from the
 * Normal state, and a cleared title leaves the label empty. Layout puts the image and title side
 * by side, centred in the frame, and a button in a window is laid out on the next turn without
 * being asked. A render then checks that the title's pixels change colour while a finger is down
 * and change back on release.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Renderer.h"
#include "tests/fixtures/ui/PixelReader.h"
#include "tests/fixtures/ui/TestWindow.h"
#include "tests/fixtures/ui/TouchDriver.h"
#include "tests/fixtures/ui/UITestEnvironment.h"

#include <gtest/gtest.h>

using gfx::Color;
using ui::Button;
using ui::ControlState;

namespace {

// Builds a width × height image whose pixels all hold the same colour value, so only the size
// tells two such images apart.
std::shared_ptr<gfx::Image> solidImage(int width, int height) {
    return gfx::Image::fromPixels(width, height, std::vector<std::uint32_t>(width * height, 0xff336699u));
}

} // namespace

class ButtonTest : public testing_support::UITestEnvironment {
protected:
    // The 200 × 60 frame at the origin gives the layout test its numbers: a vertical middle of 30
    // and a right margin of 200 minus the title's right edge.
    std::shared_ptr<Button> button = std::make_shared<Button>(gfx::Rect{0, 0, 200, 60});
};

// Only some states get values of their own, so most cases must fall back. No Normal title colour
// is set, so the fallback colour is the default white.
TEST_F(ButtonTest, PerStateValuesFallBackToTheNormalState) {
    auto normalImage = solidImage(2, 2);
    auto selectedImage = solidImage(3, 3);
    button->setTitle("normal", ControlState::Normal);
    button->setTitle("selected+highlighted", ControlState::Selected | ControlState::Highlighted);
    button->setTitleColor(Color::white(0.5), ControlState::Highlighted);
    button->setImage(normalImage, ControlState::Normal);
    button->setImage(selectedImage, ControlState::Selected);
    button->setBackgroundImage(selectedImage, ControlState::Disabled);

    struct Case {
        bool highlighted, selected, enabled;
        const char* title;
        Color titleColor;
        std::shared_ptr<gfx::Image> image;
        std::shared_ptr<gfx::Image> background;
    };
    // The fourth case shows the fallback order: Selected|Highlighted has its own title, but no
    // image of its own, so it gets the Normal image rather than the Selected one. The disabled
    // case gets the only background image that was set.
    const Case cases[] = {
        {false, false, true, "normal", Color::whiteColor(), normalImage, nullptr},
        {true, false, true, "normal", Color::white(0.5), normalImage, nullptr},
        {false, true, true, "normal", Color::whiteColor(), selectedImage, nullptr},
        {true, true, true, "selected+highlighted", Color::whiteColor(), normalImage, nullptr},
        {false, false, false, "normal", Color::whiteColor(), normalImage, selectedImage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(button->state()));
        button->setHighlighted(c.highlighted);
        button->setSelected(c.selected);
        button->setEnabled(c.enabled);
        EXPECT_EQ(button->currentTitle(), c.title);
        EXPECT_EQ(button->currentTitleColor(), c.titleColor);
        EXPECT_EQ(button->currentImage(), c.image);
        EXPECT_EQ(button->currentBackgroundImage(), c.background);
        EXPECT_EQ(button->titleLabel()->text(), c.title); // the label shows the current state
        EXPECT_EQ(button->titleLabel()->textColor(), c.titleColor);
        EXPECT_EQ(button->imageView()->image(), c.image);
    }
}

// Setting a title for one state does not fill in the Normal state, and passing nullopt removes a
// stored title.
TEST_F(ButtonTest, ValuesCanBeClearedAndAbsentTitlesAreNone) {
    EXPECT_EQ(button->titleForState(ControlState::Normal), std::nullopt);
    button->setTitle("x", ControlState::Highlighted);
    EXPECT_EQ(button->titleForState(ControlState::Normal), std::nullopt);
    EXPECT_EQ(button->titleForState(ControlState::Highlighted), "x");
    button->setTitle(std::nullopt, ControlState::Highlighted);
    EXPECT_EQ(button->titleForState(ControlState::Highlighted), std::nullopt);
    // The button is still Normal, and Normal has no title, so the label shows an empty string.
    EXPECT_EQ(button->titleLabel()->text(), "");
}

// The finger's down highlights the button and the label takes the Highlighted colour. On up, the
// label returns to the default white, since no Normal colour was set.
TEST_F(ButtonTest, PressingShowsTheHighlightedContentUntilRelease) {
    auto window = testing_support::TestWindow::make();
    window->addSubview(button);
    button->setTitleColor(Color::white(0.5), ControlState::Highlighted);
    testing_support::TouchDriver finger(*window);
    finger.down(*button);
    EXPECT_EQ(button->titleLabel()->textColor(), Color::white(0.5));
    finger.up();
    EXPECT_EQ(button->titleLabel()->textColor(), Color::whiteColor());
}

// Worked example: if the title is w wide, the image and title together take 40 + w, leaving (160 −
// w) / 2 on each side of the 200-point frame. The image's vertical middle is 30, half the frame's
// height of 60.
TEST_F(ButtonTest, LayoutCentresImageAndTitleSideBySide) {
    button->setImage(solidImage(40, 20), ControlState::Normal);
    button->setTitle("分享", ControlState::Normal);
    button->layoutIfNeeded();
    gfx::Rect image = button->imageView()->frame();
    gfx::Rect title = button->titleLabel()->frame();
    EXPECT_EQ(image.size, (gfx::Size{40, 20}));
    EXPECT_EQ(image.midY(), 30);
    EXPECT_GT(title.width(), 0);
    EXPECT_EQ(title.minX(), image.maxX());
    EXPECT_NEAR(image.minX() - 0, 200 - title.maxX(), 1e-9); // equal margins
    EXPECT_EQ(button->subviews().size(), 2u);
    // The fitting width is exactly the image plus the title, so layout adds no padding or gap
    // between them.
    EXPECT_EQ(button->sizeThatFits({}).width, 40 + title.width());
}

// Only advance(0) runs here; there is no layoutIfNeeded call. The title's vertical middle is 20
// because the frame is 40 tall.
TEST_F(ButtonTest, AButtonInAWindowIsLaidOutOnTheNextTurn) {
    auto window = testing_support::TestWindow::make();
    auto fresh = std::make_shared<Button>(gfx::Rect{0, 0, 100, 40});
    window->addSubview(fresh);
    fresh->setTitle("QQ", ControlState::Normal);
    advance(0);
    EXPECT_FALSE(fresh->needsLayout());
    EXPECT_GT(fresh->titleLabel()->frame().width(), 0);
    EXPECT_EQ(fresh->titleLabel()->frame().midY(), 20);
    EXPECT_EQ(fresh->titleLabel()->superview(), fresh);
}

TEST_F(ButtonTest, WhileTouchedTheTitleIsDrawnInTheHighlightedColourOverItsBackgroundImage) {
    const Color red = Color::rgba(1, 0, 0), blue = Color::rgba(0, 0, 1), grey = Color::white(0.5);
    auto window = std::make_shared<testing_support::TestWindow>(gfx::Rect{0, 0, 200, 60});
    window->addSubview(button);
    button->setTitle("确定", ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::boldSystemFont(30));
    button->setTitleColor(blue, ControlState::Normal);
    button->setTitleColor(red, ControlState::Highlighted);
    button->setBackgroundImage(gfx::Image::fromPixels(4, 4, std::vector<std::uint32_t>(16, 0xff808080u))
                                   ->resizableImageWithCapInsets({1, 1, 1, 1}),
                               ControlState::Normal);
    ui::Renderer renderer(window);
    // The counting area covers the whole button, so title pixels are found wherever the label is
    // placed.
    gfx::Rect title{0, 0, 200, 60};

    advance(0); // the layout pass
    renderer.displayIfNeeded();
    testing_support::PixelReader normal(renderer.image());
    // The point (5, 5) lies inside the stretched background and away from the centred title, so it
    // should show the background's grey.
    EXPECT_TRUE(normal.shows({5, 5}, grey));
    EXPECT_GT(normal.count(title, blue), 20);
    EXPECT_EQ(normal.count(title, red), 0);

    testing_support::TouchDriver finger(*window);
    finger.down(*button);
    // A turn passes before rendering so that any layout or redisplay caused by the highlight has
    // taken place.
    advance(0);
    renderer.displayIfNeeded();
    testing_support::PixelReader touched(renderer.image());
    EXPECT_GT(touched.count(title, red), 20);
    EXPECT_EQ(touched.count(title, blue), 0);

    finger.up();
    advance(0);
    renderer.displayIfNeeded();
    EXPECT_GT(testing_support::PixelReader(renderer.image()).count(title, blue), 20);
}
