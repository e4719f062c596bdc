/*
 * Checks the recent-stickers screen against the shared catalogue: the empty state on a first run,
 * the grid showing newest first, and that the order on screen is a snapshot taken when the screen
 * appears. Stickers get recorded either by copying from the pack screen or from the screen's own
 * panel, and reappear() stands in for a tab switch so the screen can rebuild its list. shown()
 * reads each visible cell back as an image size or "gif", so a whole grid can be compared with one
 * vector.
 */
#include "app/RecentExpressionViewController.h"

#include "tests/app/GridScreensFixture.h"

#include <gtest/gtest.h>

class RecentExpressionViewControllerTest : public GridScreensFixture {
protected:
    RecentExpressionViewControllerTest() {
        // One pack with a 60x60 png, a 30x60 png and an animated sticker whose extension is upper
        // case, so shown() tells all three apart.
        useCatalogue({{"笑脸", {{"1.png", png(60, 60)}, {"2.png", png(30, 60)}, {"3.GIF", sampleGif()}}}});
    }
    static std::shared_ptr<ExpressionDataManager> catalogue() {
        return ExpressionDataManager::sharedInstance();
    }

    // The stickers the grid shows, by the sizes of their images ("gif" for an animated one).
    static std::vector<std::string> shown(ui::CollectionView& grid) {
        std::vector<std::string> found;
        // Only section 0 is read, up to the grid's own count. A row without a cell gives "no
        // cell", and a cell with no image gives "nothing", so a failure points at the row. An
        // animated image is checked first, so a cell holding both reads as "gif".
        for (std::size_t row = 0; row < grid.numberOfItemsInSection(0); ++row) {
            auto cell = cellAt<ExpressionPreviewCell>(grid, row);
            if (!cell)
                found.push_back("no cell");
            else if (cell->animateImageView()->animatedImage())
                found.push_back("gif");
            else if (auto image = cell->staticImageView()->image())
                found.push_back(std::to_string(int(image->size().width)) + "x" +
                                std::to_string(int(image->size().height)));
            else
                found.push_back("nothing");
        }
        return found;
    }

    // Appears again: as a switch of tabs does, away and back.
    void reappear(RecentExpressionViewController& screen) {
        // Each transition is both begun and ended, so the screen gets a full disappear and appear.
        // The clock then moves 0.1 s before any cell is read.
        screen.beginAppearanceTransition(ui::AppearanceTransition::Disappear, false);
        screen.endAppearanceTransition();
        screen.beginAppearanceTransition(ui::AppearanceTransition::Appear, false);
        screen.endAppearanceTransition();
        advance(0.1);
    }
};

TEST_F(RecentExpressionViewControllerTest, OnAFirstRunOnlyTheEmptyStateShows) {
    auto recent = showRecent();
    EXPECT_FALSE(recent->noContentView()->isHidden());
    EXPECT_TRUE(recent->collectionView()->isHidden());
    EXPECT_EQ(recent->collectionView()->numberOfItemsInSection(0), 0u);
    EXPECT_EQ(recent->tipLabel1()->text(), "还没有发过表情哦");
    EXPECT_EQ(recent->tipLabel2()->text(), "点一下表情，就能发给好友或复制");
    // The screen's list is the catalogue's list, which on a first run is empty.
    EXPECT_EQ(recent->recentExps(), catalogue()->recentExps());
}

TEST_F(RecentExpressionViewControllerTest, AStickerCopiedFromThePackScreenIsFirstAtTheNextAppearance) {
    auto recent = showRecent();
    auto pack = std::dynamic_pointer_cast<ExpressionPreviewController>(
        storyboard->instantiateViewControllerWithIdentifier("ExpressionPreviewController"));
    pack->setExpInfo(catalogue()->installedExps()->front());
    shell->pushViewController_animated(pack, true);
    advance(1);
    // Row 2 (3.GIF) is copied first and row 1 (2.png) after it. Newest first, the grid then reads
    // 30x60 and then gif.
    for (std::size_t row : {2u, 1u}) {
        testing_support::tap(*gridOf(*pack)->cellForItemAtIndexPath({0, row}));
        // at(0) fails loudly if the tap opened no panel.
        copyFromPanel(*panels().at(0));
    }
    shell->popViewControllerAnimated(true);
    advance(1);

    EXPECT_TRUE(recent->noContentView()->isHidden());
    EXPECT_FALSE(recent->collectionView()->isHidden());
    // Newest first; the upper-case .GIF plays.
    EXPECT_EQ(shown(*recent->collectionView()), (std::vector<std::string>{"30x60", "gif"}));

    // A list that became empty (not something the app does) hides the grid, reloaded all the same.
    catalogue()->setRecentExps(std::make_shared<ExpressionDataManager::RecentList>());
    reappear(*recent);
    EXPECT_FALSE(recent->noContentView()->isHidden());
    EXPECT_TRUE(recent->collectionView()->isHidden());
    EXPECT_EQ(recent->collectionView()->numberOfItemsInSection(0), 0u);
}

TEST_F(RecentExpressionViewControllerTest, AShareFromItsOwnPanelReordersNothingUntilTheNextAppearance) {
    // Recorded in this order, 1.png is newest, so the grid reads 60x60, 30x60, gif.
    for (const char* file : {"3.GIF", "2.png", "1.png"})
        catalogue()->submitRecentExpression(stickerPath("笑脸", file));
    auto recent = showRecent();
    auto grid = recent->collectionView();
    EXPECT_EQ(shown(*grid), (std::vector<std::string>{"60x60", "30x60", "gif"}));

    // Copy the third: the live list now starts with it...
    testing_support::tap(*grid->cellForItemAtIndexPath({0, 2}));
    ASSERT_EQ(panels().size(), 1u);
    EXPECT_EQ(panels()[0]->imagePath(), stickerPath("笑脸", "3.GIF"));
    copyFromPanel(*panels()[0]);
    EXPECT_EQ(catalogue()->recentExps()->front(), "笑脸/3.GIF");

    // ...but cells set up meanwhile and taps still go by the order shown.
    grid->reloadData();
    advance(0.1);
    EXPECT_EQ(shown(*grid), (std::vector<std::string>{"60x60", "30x60", "gif"}));
    testing_support::tap(*grid->cellForItemAtIndexPath({0, 0}));
    ASSERT_EQ(panels().size(), 1u);
    // Row 0 still maps to 1.png, not to 3.GIF, which now heads the live list.
    EXPECT_EQ(panels()[0]->imagePath(), stickerPath("笑脸", "1.png"));
    advance(0.6);
    testing_support::tapAt(*window(), {20, 640});
    advance(1);

    reappear(*recent);
    // Nothing was copied from the second panel, so only 3.GIF has moved: it now leads, ahead of
    // 1.png and 2.png.
    EXPECT_EQ(shown(*grid), (std::vector<std::string>{"gif", "60x60", "30x60"}));
}

TEST_F(RecentExpressionViewControllerTest, NoPanelOpensForARowPastTheListOrWithoutAWindow) {
    catalogue()->submitRecentExpression(stickerPath("笑脸", "1.png"));
    auto recent = showRecent();
    auto grid = recent->collectionView();
    // The list has one entry, so row 1 is past its end.
    recent->collectionView_didSelectItemAtIndexPath(*grid, {0, 1});
    EXPECT_TRUE(panels().empty());
    // With no window for the guide manager, even a valid row opens nothing.
    AlertGuideManager::sharedInstance()->setWindow(nullptr);
    testing_support::tap(*grid->cellForItemAtIndexPath({0, 0}));
    EXPECT_TRUE(panels().empty());
}
