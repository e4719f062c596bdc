/*
 * Draws the main screen to pixels and checks it. The tests cover the colours of the current and
 * other tab, the first-run guide covering the navigation bar, and the guide's texts fitting above
 * its start button at each screen size. Probes use window coordinates: inWindow converts a view's
 * bounds with a null target, which means the window. This lets rectangles line up with the
 * rendered image. The cream and olive constants are the two tab looks.
 */
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TextLayout.h"
#include "tests/app/MainScreenFixture.h"
#include "tests/fixtures/ui/PixelReader.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

class MainRenderTest : public MainScreenFixture {
protected:
    // Converts a view's own bounds into the window's coordinates, which are the coordinates of the
    // rendered pixels.
    static gfx::Rect inWindow(const ui::View& view) { return view.convertRectToView(view.bounds(), nullptr); }
    testing_support::PixelReader draw() { return testing_support::render(window()); }

    const gfx::Color cream = gfx::Color::rgb255(249, 250, 236);
    const gfx::Color olive = gfx::Color::rgb255(120, 110, 68);
};

TEST_F(MainRenderTest, TheCurrentTabIsCreamWithOliveTitleTheOtherOliveWithWhiteTitle) {
    auto main = startMain();
    // Both tab states run in one test, and the recent tab is tapped only on the second pass.
    for (bool recentShown : {false, true}) {
        SCOPED_TRACE(recentShown ? "recent" : "library");
        if (recentShown)
            testing_support::tap(*main->recentButton());
        auto current = recentShown ? main->recentButton() : main->libraryButton();
        auto other = recentShown ? main->libraryButton() : main->recentButton();
        auto pixels = draw();
        gfx::Rect currentArea = inWindow(*current), otherArea = inWindow(*other);
        // Backgrounds, away from the titles.
        EXPECT_TRUE(pixels.shows({currentArea.midX(), currentArea.minY() + 4}, cream));
        EXPECT_TRUE(pixels.shows({otherArea.midX(), otherArea.minY() + 4}, olive));
        // Titles: olive ink on the cream half, white ink on the olive one.
        EXPECT_GT(pixels.count(currentArea.insetBy(4, 4), olive, 40), 10);
        EXPECT_GT(pixels.count(otherArea.insetBy(4, 4), gfx::Color::whiteColor(), 40), 10);
    }
}

TEST_F(MainRenderTest, TheGuideCoversTheBarOnAFirstRun) {
    auto main = startMain();
    // A point inside the navigation bar, left of any title, at the default 375 by 667 screen.
    gfx::Point inBar{10, 40};
    gfx::Color bar = *shell->navigationBar()->barTintColor();
    EXPECT_TRUE(draw().shows(inBar, bar));
    // Clears the stored guide flag. The shell must then be started again for the guide to appear.
    firstRun();
    main = startMain();
    ASSERT_NE(main->guideController(), nullptr);
    auto pixels = draw();
    // The bar colour is hidden at that point, and the guide's own background is drawn there
    // instead.
    EXPECT_FALSE(pixels.shows(inBar, bar));
    EXPECT_TRUE(pixels.shows(inBar, *main->guideController()->view()->backgroundColor()));
}

// On every screen the app runs on, each guide page shows its picture, then its title and text
// whole (no line cut off), ending well above the start button's place.
TEST_F(MainRenderTest, TheGuidesTextsHaveRoomAboveTheStartButtonAtEverySize) {
    struct Size {
        double width, height;
    };
    for (Size size : {Size{320, 480}, Size{320, 568}, Size{375, 667}, Size{414, 736}}) {
        SCOPED_TRACE(std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)));
        firstRun();
        startShell(size.width, size.height);
        // Lets the first appearance run, which is when the guide gets added.
        advance(0);
        auto main = std::dynamic_pointer_cast<MainViewController>(shell->viewControllers().front());
        ASSERT_NE(main->guideController(), nullptr);
        auto button = main->guideController()->startButton();
        ASSERT_NE(button, nullptr);
        main->guideController()->view()->layoutIfNeeded();
        double buttonTop = button->frame().minY(); // in its page, laid out as every page is

        // The pages: what holds a picture (a button's image is the button's).
        std::vector<ui::View*> pages;
        // std::function lets the lambda call itself recursively.
        std::function<void(ui::View&)> findPages = [&](ui::View& view) {
            auto holder = view.superview();
            // An image view's parent counts as a page unless that parent is a button, since the
            // start button's image is not a page picture.
            if (dynamic_cast<ui::ImageView*>(&view) && holder && !dynamic_cast<ui::Button*>(holder.get()))
                pages.push_back(holder.get());
            for (auto& subview : view.subviews())
                findPages(*subview);
        };
        findPages(*main->guideController()->view());
        // The guide is expected to have exactly four pages.
        ASSERT_EQ(pages.size(), 4u);
        for (ui::View* page : pages) {
            std::vector<std::shared_ptr<ui::Label>> labels;
            std::shared_ptr<ui::View> picture;
            for (auto& subview : page->subviews()) {
                if (auto label = std::dynamic_pointer_cast<ui::Label>(subview))
                    labels.push_back(label);
                else if (std::dynamic_pointer_cast<ui::ImageView>(subview))
                    picture = subview;
            }
            // Each page holds two labels, a title and a text, in that order among its subviews.
            ASSERT_EQ(labels.size(), 2u);
            EXPECT_GT(picture->frame().height(), 100);
            EXPECT_LE(picture->frame().maxY(), labels[0]->frame().minY());
            EXPECT_LE(labels[0]->frame().maxY(), labels[1]->frame().minY());
            for (auto& label : labels) {
                SCOPED_TRACE(label->text());
                gfx::Rect frame = label->frame();
                ui::TextLayout whole(label->text(), label->font(), frame.width(), 0, label->textAlignment());
                // The whole text, laid out at the label's width, must need no more lines than the
                // label allows. Otherwise a line would be cut off.
                EXPECT_LE(whole.lineCount(), label->numberOfLines());
                // Allows half a point of rounding between the laid-out height and the frame.
                EXPECT_LE(whole.size().height, frame.height() + 0.5);
                // Each label must end at least 12 points above the start button's top.
                EXPECT_LE(frame.maxY() + 12, buttonTop);
            }
        }
    }
}
