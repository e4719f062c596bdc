#include "app/ExpressionLibraryViewController.h"

#include "platform/gfx/AnimatedImage.h"
#include "tests/app/GridScreensFixture.h"

#include <gtest/gtest.h>

class ExpressionLibraryViewControllerTest : public GridScreensFixture {
protected:
    std::shared_ptr<ExpressionPackageCell> cell(std::size_t row) {
        return cellAt<ExpressionPackageCell>(*gridOf(*library), row);
    }
    static std::shared_ptr<ImageCache> cache() { return ImageCache::sharedInstance(); }

    // n packs "pack00", ... each with the sample GIF as its preview.
    void useGifPacks(int n) {
        std::vector<Pack> packs;
        for (int i = 0; i < n; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "pack%02d", i);
            packs.push_back({name, {{"1.png", png(30, 30)}, {"2.gif", sampleGif()}}});
        }
        useCatalogue(packs);
    }

    std::shared_ptr<ExpressionLibraryViewController> library;
};

TEST_F(ExpressionLibraryViewControllerTest, EachPackShowsItsPreviewAndDisplayNameInListOrder) {
    useCatalogue({{"笑脸", {{"1.png", png(60, 60)}, {"2.gif", sampleGif()}, {"3.GIF", sampleGif()}}},
                  {"宽", {{"1.png", png(240, 120)}, {"2.jpg", png(10, 10)}}},
                  {"空", {}},
                  {"坏", {{"1.gif", core::Data::fromString("GIF89a broken")}}}});
    library = showLibrary();
    ASSERT_EQ(library->allExpressions(), ExpressionDataManager::sharedInstance()->installedExps());
    ASSERT_EQ(gridOf(*library)->numberOfItemsInSection(0), 4u);

    struct Expected {
        const char* title;
        bool animated, still;
    };
    const Expected expected[] = {
        {"开心笑脸", true, false}, {"宽", false, true}, {"空", false, false}, {"坏", false, false}};
    for (std::size_t row = 0; row < 4; ++row) {
        SCOPED_TRACE(expected[row].title);
        auto shown = cell(row);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->titleLabel()->text(), expected[row].title);
        EXPECT_EQ(shown->animateImageView()->animatedImage() != nullptr, expected[row].animated);
        EXPECT_EQ(shown->staticImageView()->image() != nullptr, expected[row].still);
        EXPECT_EQ(shown->animateImageView()->isHidden(), row == 1 || row == 2);
        EXPECT_EQ(shown->staticImageView()->isHidden(), !shown->animateImageView()->isHidden());
    }
    // The first GIF is the preview: the pack's second file.
    EXPECT_EQ(cell(0)->animateImageView()->animatedImage()->frameCount(), 12u);
    auto wide = cell(1)->staticImageView()->image();
    EXPECT_DOUBLE_EQ(wide->scale(), 4);
    EXPECT_EQ(wide->size(), (gfx::Size{60, 30}));
    EXPECT_TRUE(cell(0)->animateImageView()->isAnimating());

    // Reused for the other kind, a cell shows only the view of its new preview, rounded again.
    auto reused = cell(0);
    for (bool isGif : {false, true}) {
        SCOPED_TRACE(isGif ? "GIF" : "still");
        reused->staticImageView()->layer().setCornerRadius(0);
        reused->setPreviewImage_title_isGif_index(isGif ? sampleGif() : png(60, 60), "宽", isGif, 1);
        EXPECT_EQ(reused->staticImageView()->isHidden(), isGif);
        EXPECT_EQ(reused->animateImageView()->isHidden(), !isGif);
        EXPECT_EQ((isGif ? reused->staticImageView() : reused->animateImageView())->displayedImage(),
                  nullptr);
        EXPECT_EQ(reused->titleLabel()->text(), "宽");
        EXPECT_EQ(reused->staticImageView()->layer().cornerRadius(), 8);
    }
}

TEST_F(ExpressionLibraryViewControllerTest,
       APreviewIsDecodedOncePerDisplayNameAndRowAndNeverWhenItGivesNothing) {
    useCatalogue({{"笑脸", {{"1.gif", sampleGif()}}},
                  {"宽", {{"1.png", png(240, 120)}}},
                  {"空", {}},
                  {"坏", {{"1.png", core::Data::fromString("not a png")}}}});
    library = showLibrary();
    EXPECT_EQ(cache()->countLimit(), 50u);
    EXPECT_EQ(cache()->totalCostLimit(), 10000000u);
    EXPECT_EQ(cache()->count(), 2u);
    auto gif = cache()->objectForKey<gfx::AnimatedImage>("开心笑脸_0");
    auto still = cache()->objectForKey<gfx::Image>("宽_1");
    ASSERT_TRUE(gif);
    ASSERT_TRUE(still);
    EXPECT_EQ(cell(0)->animateImageView()->animatedImage(), gif);
    EXPECT_EQ(cell(1)->staticImageView()->image(), still);

    // Set up again (the preview files even changed on disk): the cached previews, not new ones;
    // the packs without one are tried again and still cache nothing.
    bundle.write("表情包/宽/1.png", png(10, 10));
    for (int again = 0; again < 2; ++again) {
        gridOf(*library)->reloadData();
        advance(0.1);
        EXPECT_EQ(cell(0)->animateImageView()->animatedImage(), gif);
        EXPECT_EQ(cell(1)->staticImageView()->image(), still);
        EXPECT_EQ(cell(2)->titleLabel()->text(), "空");
        EXPECT_EQ(cell(3)->staticImageView()->displayedImage(), nullptr);
        EXPECT_EQ(cache()->count(), 2u);
    }
}

TEST_F(ExpressionLibraryViewControllerTest,
       ScrollingALongGridKeepsOnlyTheCellsInViewAndAtMost50PreviewsOfAboutAFrameEach) {
    useGifPacks(80);
    library = showLibrary();
    auto grid = gridOf(*library);
    auto first = cache()->objectForKey<gfx::AnimatedImage>("pack00_0");
    ASSERT_TRUE(first);

    // Down to the bottom and back up, a finger's pace, the GIFs in view playing.
    double bottom = grid->contentSize().height - grid->bounds().height();
    std::vector<double> offsets;
    for (double y = 0; y < bottom; y += 40)
        offsets.push_back(y);
    offsets.push_back(bottom);
    for (double y = bottom; y > 0; y -= 40)
        offsets.push_back(y);
    offsets.push_back(0);
    for (double y : offsets) {
        grid->setContentOffset({0, y});
        advance(0.05);
        ASSERT_LE(cache()->count(), 50u);
        // 603 points of 105-point rows show at most 7 rows of 4.
        auto visible = grid->visibleCells();
        ASSERT_LE(visible.size(), 28u);
        for (auto& shown : visible)
            ASSERT_FALSE(shown->frame().intersection(grid->bounds()).isEmpty());
    }

    // Back at the top: the first pack's preview had gone from the cache, and was decoded anew.
    auto again = cell(0)->animateImageView()->animatedImage();
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);
    EXPECT_EQ(cache()->objectForKey<gfx::AnimatedImage>("pack00_0"), again);
    // The cached previews out of view hold no more than the frame they stand on.
    std::size_t cached = 0;
    for (int row = 0; row < 80; ++row) {
        char key[32];
        std::snprintf(key, sizeof key, "pack%02d_%d", row, row);
        auto image = cache()->objectForKey<gfx::AnimatedImage>(key);
        if (!image)
            continue;
        ++cached;
        if (grid->cellForItemAtIndexPath({0, std::size_t(row)}))
            continue;
        EXPECT_EQ(image->showingCount(), 0u) << key;
        EXPECT_LE(image->cachedFrameBytes(), sampleGifFrameBytes) << key;
    }
    EXPECT_EQ(cached, 50u);
}

TEST_F(ExpressionLibraryViewControllerTest, ATapPushesThePackScreenForExactlyThatPack) {
    useGifPacks(12);
    library = showLibrary();
    auto grid = gridOf(*library);
    testing_support::tap(*grid->cellForItemAtIndexPath({0, 6}));
    EXPECT_TRUE(grid->indexPathsForSelectedItems().empty());
    advance(1);
    auto pack = std::dynamic_pointer_cast<ExpressionPreviewController>(shell->topViewController());
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->expInfo(), (*library->allExpressions())[6]);
    EXPECT_EQ(pack->title(), "pack06");
    EXPECT_EQ(shell->viewControllers().size(), 3u);

    // A row past the end pushes nothing.
    shell->popViewControllerAnimated(false);
    library->collectionView_didSelectItemAtIndexPath(*grid, {0, 12});
    advance(1);
    EXPECT_EQ(shell->topViewController(), library);
}
