#include "platform/ui/NavigationBar.h"
#include "tests/app/MainScreenFixture.h"
#include "tests/fixtures/ui/PixelReader.h"

#include <gtest/gtest.h>

class MainRenderTest : public MainScreenFixture {
protected:
    static gfx::Rect inWindow(const ui::View& view) { return view.convertRectToView(view.bounds(), nullptr); }
    testing_support::PixelReader draw() { return testing_support::render(window()); }

    const gfx::Color cream = gfx::Color::rgb255(249, 250, 236);
    const gfx::Color olive = gfx::Color::rgb255(120, 110, 68);
};

TEST_F(MainRenderTest, TheCurrentTabIsCreamWithOliveTitleTheOtherOliveWithWhiteTitle) {
    auto main = startMain();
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
    gfx::Point inBar{10, 40};
    gfx::Color bar = *shell->navigationBar()->barTintColor();
    EXPECT_TRUE(draw().shows(inBar, bar));
    firstRun();
    main = startMain();
    ASSERT_NE(main->guideController(), nullptr);
    auto pixels = draw();
    EXPECT_FALSE(pixels.shows(inBar, bar));
    EXPECT_TRUE(pixels.shows(inBar, *main->guideController()->view()->backgroundColor()));
}
