#include "platform/services/feedback/MessageBubbleCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Renderer.h"
#include "support/FeedbackFromUmengViewController.h"
#include "tests/app/SettingsScreensFixture.h"
#include "tests/fixtures/ui/PixelReader.h"
#include "tests/fixtures/ui/TouchDriver.h"

#include <gtest/gtest.h>

namespace {

const gfx::Color pressed = gfx::Color::rgb255(217, 219, 196);
const gfx::Color released = gfx::Color::rgb255(249, 250, 236);

gfx::Rect inWindow(const std::shared_ptr<ui::View>& view) {
    return view->convertRectToView(view->bounds(), nullptr);
}

} // namespace

// What the settings screens look like once drawn, as the window's renderer draws them.
class SettingsRenderTest : public SettingsScreensFixture {
protected:
    testing_support::PixelReader draw() {
        window->displayIfNeeded();
        return testing_support::PixelReader(window->renderer().image());
    }
};

TEST_F(SettingsRenderTest, RowsShowTheirIconsAndTitlesOnTheirColourAndTurnDarkerWhilePressed) {
    struct Row {
        const char* name;
        gfx::Color tile; // the icon's own colour, around its sign
    };
    const Row rows[] = {{"rating", gfx::Color::rgb255(255, 176, 33)},
                        {"feedback", gfx::Color::rgb255(69, 184, 125)}};
    auto pixels = draw();
    pixels.saveForInspection("settings");
    for (std::size_t section = 0; section < 2; ++section) {
        SCOPED_TRACE(rows[section].name);
        auto cell = cellInSection(section);
        ASSERT_NE(cell, nullptr);
        auto box = cell->contentView()->viewWithTag(1);
        gfx::Rect row = inWindow(box);
        gfx::Rect icon = inWindow(box->viewWithTag(2));
        gfx::Rect title = inWindow(box->viewWithTag(3));
        // Fully below the navigation bar, the icon and the title within the row.
        EXPECT_GE(row.minY(), 20 + ui::NavigationBar::height);
        EXPECT_EQ(row.intersection(icon), icon);
        EXPECT_EQ(row.intersection(title), title);

        EXPECT_TRUE(pixels.shows({row.maxX() - 10, row.midY()}, released));
        EXPECT_TRUE(pixels.shows({icon.minX() + 2, icon.midY()}, rows[section].tile));
        EXPECT_TRUE(pixels.shows(icon.center(), gfx::Color::whiteColor(), 40));
        // The title is drawn, left in its frame and clear of the icon.
        gfx::Rect ink = pixels.inkBounds(title, released);
        EXPECT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.minX(), icon.maxX());
        EXPECT_LT(ink.minX(), title.minX() + 4);
        EXPECT_NEAR(ink.midY(), row.midY(), 3);

        // Pressed, the row's colour darkens; let go, it comes back.
        testing_support::TouchDriver finger(*window);
        finger.down(*cell);
        EXPECT_TRUE(draw().shows({row.maxX() - 10, row.midY()}, pressed));
        EXPECT_TRUE(draw().shows({icon.minX() + 2, icon.midY()}, rows[section].tile));
        finger.move({row.maxX() - 10, row.maxY() + 40});
        EXPECT_TRUE(draw().shows({row.maxX() - 10, row.midY()}, released));
        finger.up();
    }
    // Between the rows the page shows, a colour of its own.
    gfx::Rect first = inWindow(cellInSection(0));
    auto between = pixels.at({first.midX(), first.maxY() + 8});
    EXPECT_GT(between.distance(testing_support::Rgba::of(released)), 6);
    EXPECT_GT(between.distance(testing_support::Rgba::of(gfx::Color::whiteColor())), 6);
}

TEST_F(SettingsRenderTest, TheBarShowsTheTitleInTheMiddleAndTheBackButtonAtTheLeft) {
    auto pixels = draw();
    auto bar = shell->navigationBar();
    gfx::Rect area = inWindow(bar);
    // The app's bar colour, under the empty image the main screen gives the bar.
    gfx::Color barColour = bar->barTintColor().value_or(gfx::Color::white(0.97));
    auto back = backButtonOf(*settings);
    ASSERT_NE(back, nullptr);
    gfx::Rect backInk = pixels.inkBounds(inWindow(back), barColour);
    ASSERT_FALSE(backInk.isEmpty());
    EXPECT_LT(backInk.minX(), 20);
    EXPECT_NEAR(backInk.midY(), area.midY(), 3);
    EXPECT_GT(pixels.count(backInk, bar->tintColor()), 0);
    // The title: the rest of the bar's ink, centred on it.
    gfx::Rect titleInk = pixels.inkBounds(
        {backInk.maxX() + 1, area.minY(), area.maxX() - backInk.maxX() - 1, area.height()}, barColour);
    ASSERT_FALSE(titleInk.isEmpty());
    EXPECT_NEAR(titleInk.midX(), area.midX(), 2);
    EXPECT_NEAR(titleInk.midY(), area.midY(), 3);
}

TEST_F(SettingsRenderTest, TheFeedbackHostShowsTheConversationFillingItsViewBelowTheBar) {
    auto& client = feedback::FeedbackClient::shared();
    client.post({{"content", "第一条消息"}});
    client.post({{"content", "第二条"}});
    testing_support::tap(*cellInSection(1));
    advance(1);
    auto host = std::dynamic_pointer_cast<FeedBackViewController>(shell->topViewController());
    ASSERT_NE(host, nullptr);
    auto conversation =
        std::dynamic_pointer_cast<FeedbackFromUmengViewController>(host->childViewControllers().at(0));
    ASSERT_NE(conversation, nullptr);
    EXPECT_EQ(inWindow(conversation->view()), window->bounds());

    auto pixels = draw();
    pixels.saveForInspection("feedback");
    // The input bar at the bottom of the window; the first message whole, below the bar.
    gfx::Rect input = inWindow(conversation->inputBar());
    EXPECT_EQ(input.maxY(), window->bounds().maxY());
    auto first = std::dynamic_pointer_cast<feedback::MessageBubbleCell>(
        conversation->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(first, nullptr);
    gfx::Rect bubble = inWindow(first->bubbleView());
    EXPECT_GE(bubble.minY(), 20 + ui::NavigationBar::height);
    const gfx::Color outgoing = gfx::Color::rgb255(160, 231, 90);
    EXPECT_TRUE(pixels.shows({bubble.minX() + 3, bubble.midY()}, outgoing));
    EXPECT_FALSE(pixels.inkBounds(inWindow(first->messageLabel()), outgoing).isEmpty());
}
