/*
 * Pushes the pack screen through the grid fixture and checks its grid cells, its bar and back
 * button, and the share panel that a tap on a cell opens. A two-pack catalogue is installed first.
 * Each test pushes a freshly instantiated pack screen onto the navigation shell. The grid is read
 * only through cells the fixture looks up, so every check comes after a push and an advance of the
 * clock that lets the push finish.
 */
#include "app/ExpressionPreviewController.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "tests/app/GridScreensFixture.h"

#include <gtest/gtest.h>

class ExpressionPreviewControllerTest : public GridScreensFixture {
protected:
    ExpressionPreviewControllerTest() {
        // The first pack holds a real PNG, two GIF samples whose extensions differ in case, and a
        // file whose bytes are not an image. The second pack is empty, which gives the zero-item
        // case.
        useCatalogue({{"笑脸",
                       {{"1.png", png(240, 120)},
                        {"2.GIF", sampleGif()},
                        {"10.gif", sampleGif()},
                        {"3.png", core::Data::fromString("not a png")}}},
                      {"空", {}}});
    }

    // A new pack screen for the pack, pushed as the library pushes it.
    std::shared_ptr<ExpressionPreviewController> openPack(std::size_t index) {
        // The shell is started on first use, so a test may open several packs in one shell. Each
        // call still makes a new controller from the storyboard.
        if (!shell)
            startShell();
        auto screen = std::dynamic_pointer_cast<ExpressionPreviewController>(
            storyboard->instantiateViewControllerWithIdentifier("ExpressionPreviewController"));
        EXPECT_TRUE(screen);
        // The index picks from the installed list in catalogue order, so 0 is the four-file pack
        // and 1 the empty one.
        screen->setExpInfo((*ExpressionDataManager::sharedInstance()->installedExps())[index]);
        shell->pushViewController_animated(screen, true);
        // One second of clock lets the animated push finish before the grid is inspected.
        advance(1);
        return screen;
    }
    std::shared_ptr<ExpressionPreviewCell> cell(ExpressionPreviewController& screen, std::size_t row) {
        return cellAt<ExpressionPreviewCell>(*gridOf(screen), row);
    }
};

TEST_F(ExpressionPreviewControllerTest, ThePackShowsEveryFileInOrderUnderItsDisplayName) {
    auto screen = openPack(0);
    EXPECT_EQ(screen->title(), "开心笑脸");
    auto grid = gridOf(*screen);
    ASSERT_EQ(grid->numberOfItemsInSection(0), 4u);
    // 1.png, 2.GIF, 3.png, 10.gif: the upper-case GIF plays too; the broken file shows nothing.
    struct Expected {
        bool animated, still;
    };
    // Rows follow the numeric order of the file names, so 10.gif comes last rather than after
    // 1.png as a character-by-character sort would put it. Each row expects an animated image or a
    // still one, and the broken row expects neither.
    const Expected expected[] = {{false, true}, {true, false}, {false, false}, {true, false}};
    for (std::size_t row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        auto shown = cell(*screen, row);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->animateImageView()->animatedImage() != nullptr, expected[row].animated);
        EXPECT_EQ(shown->staticImageView()->image() != nullptr, expected[row].still);
        EXPECT_EQ(shown->animateImageView()->isAnimating(), expected[row].animated);
    }
    // The 240 by 120 pixel PNG is shown as a 60 by 30 still image.
    EXPECT_EQ(cell(*screen, 0)->staticImageView()->image()->size(), (gfx::Size{60, 30}));

    // The empty pack's title is its folder name, and its grid has no items and no visible cells.
    auto empty = openPack(1);
    EXPECT_EQ(empty->title(), "空");
    EXPECT_EQ(gridOf(*empty)->numberOfItemsInSection(0), 0u);
    EXPECT_TRUE(gridOf(*empty)->visibleCells().empty());
}

TEST_F(ExpressionPreviewControllerTest, CellsReadTheirFilesAtEverySetUpAndAReopenedPackIsANewScreen) {
    auto screen = openPack(0);
    auto before = cell(*screen, 0)->staticImageView()->image();
    // Rewriting the file under the open screen and reloading shows that a cell re-reads the file
    // on each setup instead of keeping the first decoded image.
    bundle.write("表情包/笑脸/1.png", png(30, 60));
    gridOf(*screen)->reloadData();
    advance(0.1);
    auto after = cell(*screen, 0)->staticImageView()->image();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->size(), (gfx::Size{30, 60}));

    // The bar shows the pack's name and the screen's back button, which pops it.
    auto bar = shell->navigationBar();
    ASSERT_EQ(bar->topItem(), screen->navigationItem());
    EXPECT_EQ(bar->topItem()->title(), "开心笑脸");
    // The back button is the screen's own left bar item, found as a view in the bar so that the
    // tap goes through the touch path.
    auto back = bar->viewForBarButtonItem(*screen->navigationItem()->leftBarButtonItem());
    ASSERT_TRUE(back);
    testing_support::tap(*back);
    EXPECT_TRUE(shell->isTransitioning());
    advance(1);
    // After the pop only the root controller remains on top.
    EXPECT_EQ(shell->topViewController(), shell->viewControllers().front());
    bundle.write("表情包/笑脸/1.png", png(60, 60));
    // Reopening after the file changed again must build a new controller whose cell reads the 60
    // by 60 image.
    auto reopened = openPack(0);
    EXPECT_NE(reopened, screen);
    EXPECT_EQ(cell(*reopened, 0)->staticImageView()->image()->size(), (gfx::Size{60, 60}));
}

TEST_F(ExpressionPreviewControllerTest, ATapOpensTheSharePanelOverTheWholeWindowWithTheStickersPath) {
    auto screen = openPack(0);
    auto grid = gridOf(*screen);
    struct Case {
        std::size_t row;
        const char* file;
    };
    // The broken file opens too: the panel is given its path.
    for (Case c : {Case{1, "2.GIF"}, Case{2, "3.png"}}) {
        SCOPED_TRACE(c.file);
        testing_support::tap(*grid->cellForItemAtIndexPath({0, c.row}));
        // The grid keeps no selected item after the tap.
        EXPECT_TRUE(grid->indexPathsForSelectedItems().empty());
        auto open = panels();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0]->imagePath(), stickerPath("笑脸", c.file));
        // The panel is sized to the window bounds and added to the window itself, not to the pack
        // screen's view.
        EXPECT_EQ(open[0]->frame(), window()->bounds());
        EXPECT_EQ(open[0]->superview().get(), window().get());
        // 0.6 seconds lets the panel's opening finish, because taps during its first 0.3 seconds
        // reach nothing.
        advance(0.6);
        testing_support::tapAt(*window(), {20, 640}); // outside the buttons: it closes
        advance(1);
        EXPECT_TRUE(panels().empty());
    }
}

TEST_F(ExpressionPreviewControllerTest, NoPanelOpensWithoutAWindowAPathOrASticker) {
    auto screen = openPack(0);
    auto grid = gridOf(*screen);
    // Row 4 is one past the last of the four stickers. Neither it nor an empty path may open a
    // panel.
    screen->collectionView_didSelectItemAtIndexPath(*grid, {0, 4}); // past the end
    screen->p_showShareView(std::nullopt);
    EXPECT_TRUE(panels().empty());

    // With no window registered in the guide manager, even a tap on a valid cell opens nothing.
    AlertGuideManager::sharedInstance()->setWindow(nullptr);
    testing_support::tap(*grid->cellForItemAtIndexPath({0, 0}));
    advance(1);
    EXPECT_TRUE(panels().empty());
}
