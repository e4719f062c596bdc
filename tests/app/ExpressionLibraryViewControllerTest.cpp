/*
 * Tests the library grid: one cell per pack in list order, each showing its display name and a
 * preview from its first GIF or still. Previews are cached in the shared ImageCache under the
 * display name and row, with limits of 50 entries and a cost of 10000000. Scrolling keeps only the
 * cells in view and lets cached previews drop their frames. A tap pushes the pack's screen. A long
 * pack list fills the grid when it arrives, and previews that cannot be used are logged once each,
 * with the reason. The grid-screen fixture writes the catalogue, shows the library and advances
 * time.
 */
#include "app/ExpressionLibraryViewController.h"

#include "platform/core/RunLoop.h"
#include "platform/gfx/AnimatedImage.h"
#include "tests/app/GridScreensFixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// The library is held by the fixture, so the screen stays alive for the whole test.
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
            // The PNG comes first and the GIF second, so each preview is animated only because a
            // GIF wins over an earlier still.
            packs.push_back({name, {{"1.png", png(30, 30)}, {"2.gif", sampleGif()}}});
        }
        useCatalogue(packs);
    }

    std::shared_ptr<ExpressionLibraryViewController> library;
};

// The four packs are a GIF pack, a still-only pack, an empty pack and a pack with a broken GIF.
// Only the first two should show an image.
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
        // Rows 1 and 2 use the still view. Rows 0 and 3 had a GIF to try, so they keep the
        // animated view even when decoding fails.
        EXPECT_EQ(shown->animateImageView()->isHidden(), row == 1 || row == 2);
        EXPECT_EQ(shown->staticImageView()->isHidden(), !shown->animateImageView()->isHidden());
    }
    // The first GIF is the preview: the pack's second file.
    EXPECT_EQ(cell(0)->animateImageView()->animatedImage()->frameCount(), 12u);
    auto wide = cell(1)->staticImageView()->image();
    // A 240 by 120 PNG at scale 4 becomes 60 by 30 points, so its longer side matches the cell's
    // width of 60.
    EXPECT_DOUBLE_EQ(wide->scale(), 4);
    EXPECT_EQ(wide->size(), (gfx::Size{60, 30}));
    EXPECT_TRUE(cell(0)->animateImageView()->isAnimating());

    // Reused for the other kind, a cell shows only the view of its new preview, rounded again.
    auto reused = cell(0);
    // The same cell takes a still and then a GIF. Setting the corner radius to 0 first shows that
    // each set-up rounds it to 8 again.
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

// The broken and empty packs decode to nothing, so only the two good previews enter the cache.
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
    // The key is the display name, an underscore and the row: "开心笑脸_0" for row 0.
    auto gif = cache()->objectForKey<gfx::AnimatedImage>("开心笑脸_0");
    auto still = cache()->objectForKey<gfx::Image>("宽_1");
    ASSERT_TRUE(gif);
    ASSERT_TRUE(still);
    EXPECT_EQ(cell(0)->animateImageView()->animatedImage(), gif);
    EXPECT_EQ(cell(1)->staticImageView()->image(), still);

    // Set up again (the preview files even changed on disk): the cached previews, not new ones;
    // the packs without one are tried again and still cache nothing.
    bundle.write("表情包/宽/1.png", png(10, 10));
    // Two reloads show that repeated set-ups neither decode again nor add entries for packs
    // without a preview.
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
    // With 80 packs, more than the 50-entry limit, scrolling must evict entries.
    useGifPacks(80);
    library = showLibrary();
    auto grid = gridOf(*library);
    auto first = cache()->objectForKey<gfx::AnimatedImage>("pack00_0");
    ASSERT_TRUE(first);

    // Down to the bottom and back up, a finger's pace, the GIFs in view playing.
    double bottom = grid->contentSize().height - grid->bounds().height();
    std::vector<double> offsets;
    // Offsets move in 40-point steps down to the bottom and back to 0, with the exact ends added.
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
    // A new object at the top shows that the first entry was evicted during the scroll and decoded
    // again.
    EXPECT_NE(again, first);
    EXPECT_EQ(cache()->objectForKey<gfx::AnimatedImage>("pack00_0"), again);
    // The cached previews out of view hold no more than the frame they stand on.
    std::size_t cached = 0;
    for (int row = 0; row < 80; ++row) {
        char key[32];
        // The pack name and the row share one number, so row 7 gives the key pack07_7.
        std::snprintf(key, sizeof key, "pack%02d_%d", row, row);
        auto image = cache()->objectForKey<gfx::AnimatedImage>(key);
        if (!image)
            continue;
        ++cached;
        // Cells still in view are skipped; only previews out of view must show nowhere and keep at
        // most one frame.
        if (grid->cellForItemAtIndexPath({0, std::size_t(row)}))
            continue;
        EXPECT_EQ(image->showingCount(), 0u) << key;
        EXPECT_LE(image->cachedFrameBytes(), sampleGifFrameBytes) << key;
    }
    // Exactly 50 entries remain: the cache fills to its limit and goes no further.
    EXPECT_EQ(cached, 50u);
}

TEST_F(ExpressionLibraryViewControllerTest, ATapPushesThePackScreenForExactlyThatPack) {
    useGifPacks(12);
    library = showLibrary();
    auto grid = gridOf(*library);
    testing_support::tap(*grid->cellForItemAtIndexPath({0, 6}));
    // The selection is cleared as soon as the tap lands, before the push finishes.
    EXPECT_TRUE(grid->indexPathsForSelectedItems().empty());
    // Time is advanced so the push animation completes before the top screen is read.
    advance(1);
    auto pack = std::dynamic_pointer_cast<ExpressionPreviewController>(shell->topViewController());
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->expInfo(), (*library->allExpressions())[6]);
    EXPECT_EQ(pack->title(), "pack06");
    EXPECT_EQ(shell->viewControllers().size(), 3u);

    // A row past the end pushes nothing.
    shell->popViewControllerAnimated(false);
    // The delegate is called directly with row 12, one past the last of 12 packs, and nothing is
    // pushed.
    library->collectionView_didSelectItemAtIndexPath(*grid, {0, 12});
    advance(1);
    EXPECT_EQ(shell->topViewController(), library);
}

// A pack list too long to read at once arrives on a later turn: the grid, shown meanwhile, fills
// with it then.
TEST_F(ExpressionLibraryViewControllerTest, ALongPackListFillsTheGridWhenItArrives) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n";
    const std::size_t count = 20000;
    for (std::size_t i = 0; i < count; ++i)
        xml += "<dict><key>name</key><string>pack" + std::to_string(i) + "</string></dict>\n";
    // Unlike the data-manager test, every entry is valid, so all 20000 rows are expected.
    xml += "</array>\n</plist>\n";
    ASSERT_GT(xml.size(), ExpressionDataManager::inlinePackListBytes);
    bundle.write("表情包/info.plist", xml);
    // Only pack0 gets a file, a GIF, so its cell alone can show an animated preview.
    bundle.write("表情包/pack0/1.gif", sampleGif());
    useWrittenCatalogue();

    library = showLibrary();
    auto grid = gridOf(*library);
    // The grid starts empty and reaches 20000 rows only when the worker's list arrives.
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return grid->numberOfItemsInSection(0) == count; }, 60));
    advance(0.1);
    ASSERT_TRUE(cell(0));
    EXPECT_EQ(cell(0)->titleLabel()->text(), "pack0");
    EXPECT_NE(cell(0)->animateImageView()->animatedImage(), nullptr);
}

// Previews the app cannot use are named once each, with why, however often their cells are set
// up; the cells show their titles and no image.
TEST_F(ExpressionLibraryViewControllerTest, RefusedPreviewsAreNamedOnceWhateverTheSetUps) {
    useCatalogue({{"坏", {{"1.gif", core::Data::fromString("GIF89a broken")}}},
                  {"花", {{"1.png", core::Data::fromString("not a PNG")}}},
                  {"管道", {}},
                  {"大", {}}});
    bundle.mkdir("表情包/管道");
    bundle.mkdir("表情包/大");
    ASSERT_EQ(mkfifo(stickerPath("管道", "1.gif").c_str(), 0600), 0);
    {
        int fd = open(stickerPath("大", "1.gif").c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        // ftruncate makes the file's size 2 GiB, above the 16777216-byte limit named in the
        // expected line.
        ASSERT_EQ(ftruncate(fd, off_t{2} << 30), 0); // 2 GiB with nothing on disk
        close(fd);
    }
    log.clear();
    library = showLibrary();
    auto grid = gridOf(*library);
    // With the first display and two reloads, each cell is set up three times, yet each file is
    // logged once.
    for (int again = 0; again < 2; ++again) {
        grid->reloadData();
        advance(0.1);
    }
    std::vector<std::string> expected = {
        "stickers: " + stickerPath("坏", "1.gif") + " does not decode as a GIF; left out",
        "stickers: " + stickerPath("花", "1.png") + " does not decode as an image; left out",
        "stickers: " + stickerPath("管道", "1.gif") + " is not a regular file; left out",
        "stickers: " + stickerPath("大", "1.gif") +
            " is larger than the sticker limit of 16777216 bytes; left out",
    };
    EXPECT_EQ(log.lines(), expected);
    // Every refused preview leaves its cell showing no image.
    for (std::size_t row = 0; row < 4; ++row) {
        EXPECT_EQ(cell(row)->animateImageView()->animatedImage(), nullptr) << row;
        EXPECT_EQ(cell(row)->staticImageView()->image(), nullptr) << row;
    }
}
