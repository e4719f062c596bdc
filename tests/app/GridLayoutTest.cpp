/*
 * Measures cell placement in the three sticker grids, the library, a pack and the recent list,
 * across screen widths, and where the grid views sit when pushed or hosted. The fixture installs
 * one pack of twenty stickers plus nineteen one-sticker packs, so the library also has twenty
 * items. It then submits all twenty stickers to the recent list. showGrid reaches the pack grid by
 * tapping the library's first cell.
 */
#include "tests/app/GridScreensFixture.h"

#include <gtest/gtest.h>

// The three sticker grids on screens of several widths: n cells a row, the same gap between
// neighbours and at both edges, rows 25 points apart, the top and bottom insets.
class GridLayoutTest : public GridScreensFixture {
protected:
    GridLayoutTest() {
        Pack pack{"笑脸", {}};
        // 20: full rows of 4 and of 5 (a short last row is spread over the width).
        for (int i = 1; i <= 20; ++i)
            pack.files.emplace_back(std::to_string(i) + ".png", png(60, 60));
        std::vector<Pack> packs{pack};
        for (int i = 1; i < 20; ++i)
            packs.push_back({"pack" + std::to_string(i), {{"1.png", png(60, 60)}}});
        useCatalogue(packs);
        // Submitted from 20 down to 1, which fills the recent list with twenty entries.
        for (int i = 20; i >= 1; --i)
            ExpressionDataManager::sharedInstance()->submitRecentExpression(
                stickerPath("笑脸", std::to_string(i) + ".png"));
    }

    // Any name other than library or recent opens the first pack through the library and returns
    // the pushed screen.
    std::shared_ptr<ui::ViewController> showGrid(const std::string& which) {
        if (which == "library")
            return showLibrary();
        if (which == "recent")
            return showRecent();
        auto library = showLibrary();
        testing_support::tap(*gridOf(*library)->cellForItemAtIndexPath({0, 0}));
        advance(1);
        return shell->topViewController();
    }
};

TEST_F(GridLayoutTest, RowsHoldNCellsWithEqualGapsBetweenThemAndAtTheEdges) {
    struct Width {
        double width;
        std::size_t columns;
        double gap;
    };
    // Each gap is the width left after the cells, split over one more gap than there are columns.
    // On 375 that is 375 - 4 * 60 = 135 and 135 / 5 = 27; on 400 it is 400 - 300 = 100 and 100 / 6
    // = 50/3. Widths of 400 and more hold five columns.
    const Width widths[] = {{320, 4, 16}, {375, 4, 27}, {400, 5, 50.0 / 3}, {414, 5, 19}, {768, 5, 78}};
    struct Grid {
        const char* which;
        double height, inset;
    };
    // Library cells are 80 tall under a 25-point inset, and pack and recent cells are 60 tall
    // under a 20-point inset.
    const Grid grids[] = {{"library", 80, 25}, {"pack", 60, 20}, {"recent", 60, 20}};
    for (const Width& w : widths) {
        for (const Grid& g : grids) {
            SCOPED_TRACE(testing::Message() << g.which << " on " << w.width);
            startShell(w.width, 736);
            auto screen = showGrid(g.which);
            ASSERT_TRUE(screen);
            auto grid = gridOf(*screen);
            ASSERT_TRUE(grid);
            EXPECT_EQ(grid->numberOfItemsInSection(0), 20u);
            for (std::size_t row = 0; row < 20; ++row) {
                auto cell = grid->cellForItemAtIndexPath({0, row});
                ASSERT_TRUE(cell) << row;
                std::size_t line = row / w.columns, column = row % w.columns;
                gfx::Rect expected{w.gap + column * (60 + w.gap), g.inset + line * (g.height + 25), 60,
                                   g.height};
                EXPECT_NEAR(cell->frame().minX(), expected.minX(), 1e-9) << row;
                EXPECT_NEAR(cell->frame().minY(), expected.minY(), 1e-9) << row;
                EXPECT_EQ(cell->frame().size, expected.size) << row;
            }
            std::size_t lines = 20 / w.columns;
            // For the library at four columns there are 5 lines, so the height is 2 * 25 + 5 * 80
            // + 4 * 25 = 550.
            EXPECT_NEAR(grid->contentSize().height, 2 * g.inset + lines * g.height + (lines - 1) * 25.0,
                        1e-9);
            EXPECT_EQ(grid->contentSize().width, w.width);
        }
    }
}

TEST_F(GridLayoutTest, TheGridsLieBelowTheBarsWhenPushedAndFillAHostsContainer) {
    auto library = showLibrary();
    // When pushed, the library grid starts 64 points down on the 375 by 667 shell and runs to the
    // bottom.
    EXPECT_EQ(gridOf(*library)->frame(), (gfx::Rect{0, 64, 375, 667 - 64}));

    // Hosted in another screen's container, as the main screen will show it.
    auto host = std::make_shared<ui::ViewController>();
    shell->pushViewController_animated(host, false);
    auto recent = std::dynamic_pointer_cast<RecentExpressionViewController>(
        storyboard->instantiateViewControllerWithIdentifier("RecentExpressionViewController"));
    host->addChildViewController(recent);
    auto container = std::make_shared<ui::View>(gfx::Rect{0, 100, 375, 500});
    host->view()->addSubview(container);
    recent->view()->setFrame(container->bounds());
    container->addSubview(recent->view());
    // The child is attached before the clock advances. Its grid and its empty-content view then
    // fill the 375 by 500 container from the container's origin.
    recent->didMoveToParentViewController(host.get());
    advance(0.1);
    EXPECT_EQ(gridOf(*recent)->frame(), (gfx::Rect{0, 0, 375, 500}));
    EXPECT_EQ(recent->noContentView()->frame(), (gfx::Rect{0, 0, 375, 500}));
}
