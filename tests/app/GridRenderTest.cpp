#include "tests/app/GridScreensFixture.h"
#include "tests/fixtures/ui/PixelReader.h"

#include <gtest/gtest.h>

using gfx::Color;
using gfx::Point;
using gfx::Rect;

namespace {

const Color page = Color::rgb255(236, 237, 229);
const Color tile = Color::rgb255(249, 250, 236);
const Color stickerRed = Color::rgb255(0xcc, 0x33, 0x33);
constexpr std::uint32_t stickerRedWord = 0xffcc3333;

} // namespace

// The grids as the renderer draws them, pushed below the bars. With STICKERS_TEST_RENDERS set,
// they are written there as PNG files to look at.
class GridRenderTest : public GridScreensFixture {
protected:
    // Eight packs whose previews fill their tiles with red.
    void useRedPacks() {
        std::vector<Pack> packs{{"笑脸", {{"1.png", png(120, 120, stickerRedWord)}}}};
        for (int i = 1; i < 8; ++i)
            packs.push_back({"包" + std::to_string(i), {{"1.png", png(120, 120, stickerRedWord)}}});
        useCatalogue(packs);
    }
};

TEST_F(GridRenderTest, PackTilesSitAtTheLayoutNumbersWithRoundedCornersAndTheirNamesUnderThem) {
    useRedPacks();
    struct Case {
        double width, height;
        std::size_t columns;
        double gap;
    };
    for (Case c : {Case{375, 667, 4, 27}, Case{414, 736, 5, 19}}) {
        SCOPED_TRACE(c.width);
        startShell(c.width, c.height);
        showLibrary();
        auto pixels = testing_support::render(window());
        pixels.saveForInspection("library-" + std::to_string(int(c.width)));

        double top = 64 + 25;
        for (std::size_t column = 0; column < c.columns; ++column) {
            SCOPED_TRACE(column);
            Rect square{c.gap + column * (60 + c.gap), top, 60, 60};
            EXPECT_EQ(pixels.inkBounds(square.insetBy(-c.gap / 2, -3), page), square);
            EXPECT_TRUE(pixels.shows({square.midX(), square.midY()}, stickerRed));
            // Corner radius 8: the corner itself is clipped away, a little further in is sticker.
            for (Point corner : {Point{square.minX() + 0.75, square.minY() + 0.75},
                                 Point{square.maxX() - 0.75, square.maxY() - 0.75}})
                EXPECT_TRUE(pixels.shows(corner, page, 10));
            EXPECT_TRUE(pixels.shows({square.minX() + 4, square.minY() + 4}, stickerRed));
            EXPECT_TRUE(pixels.shows({square.minX() + 8, square.minY() + 0.5}, stickerRed, 40));

            // The name: dark text on one line under the tile, centred on it.
            Rect below{square.minX() - c.gap / 2, square.maxY() + 1, 60 + c.gap, 20};
            Rect title = pixels.inkBounds(below, page);
            ASSERT_FALSE(title.isEmpty());
            EXPECT_NEAR(title.midX(), square.midX(), 1.5);
            EXPECT_GE(title.minY(), square.maxY() + 4);
            EXPECT_LE(title.maxY(), square.maxY() + 20);
            EXPECT_GT(title.height(), 6);
            EXPECT_GT(pixels.count(title, Color::rgb255(68, 68, 68), 60), 5);
        }
        // The second row starts 25 points under the first one's cells.
        double second = top + 80 + 25;
        Rect next{c.gap, second, 60, 60};
        EXPECT_EQ(pixels.inkBounds(next.insetBy(-c.gap / 2, -3), page), next);
    }
}

TEST_F(GridRenderTest, AStickerNarrowerThanItsTileSitsInTheMiddleOfTheRoundedTile) {
    useCatalogue({{"笑脸",
                   {{"1.png", png(30, 60, stickerRedWord)},
                    {"2.png", png(60, 30, stickerRedWord)},
                    {"3.png", png(60, 60, stickerRedWord)},
                    {"4.png", png(60, 60, stickerRedWord)}}}});
    startShell();
    auto library = showLibrary();
    testing_support::tap(*gridOf(*library)->cellForItemAtIndexPath({0, 0}));
    advance(1);
    auto pixels = testing_support::render(window());
    pixels.saveForInspection("pack-375");

    Rect first{27, 64 + 20, 60, 60}, second{27 + 87, 64 + 20, 60, 60};
    EXPECT_TRUE(pixels.shows({first.minX() + 4, first.midY()}, tile));
    EXPECT_TRUE(pixels.shows({first.midX(), first.midY()}, stickerRed));
    EXPECT_EQ(pixels.inkBounds(first, tile), (Rect{first.minX() + 15, first.minY(), 30, 60}));
    EXPECT_EQ(pixels.inkBounds(second, tile), (Rect{second.minX(), second.minY() + 15, 60, 30}));
    EXPECT_TRUE(pixels.shows({first.minX() + 0.75, first.minY() + 0.75}, page, 10));
}

TEST_F(GridRenderTest, TheRecentScreenWithNothingSentShowsTwoCentredLinesOfText) {
    useRedPacks();
    startShell();
    showRecent();
    auto pixels = testing_support::render(window());
    pixels.saveForInspection("recent-empty");

    Rect content{0, 66, 375, 667 - 66}; // below the bar's bottom line
    Rect text = pixels.inkBounds(content, page);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_NEAR(text.midX(), 187.5, 2);
    EXPECT_NEAR(text.midY(), 64 + 603 * 0.4, 12);
    // Two lines: a gap of page colour runs across the middle of the text.
    bool gap = false;
    for (double y = text.minY() + 8; y < text.maxY() - 8 && !gap; y += 0.5)
        gap = !pixels.hasInk({text.minX(), y, text.width(), 0.5}, page);
    EXPECT_TRUE(gap);
    // The first line darker than the hint under it.
    Rect upper{text.minX(), text.minY(), text.width(), 14};
    Rect lower{text.minX(), text.maxY() - 14, text.width(), 14};
    EXPECT_GT(pixels.count(upper, Color::rgb255(68, 68, 68), 40), 20);
    EXPECT_EQ(pixels.count(lower, Color::rgb255(68, 68, 68), 20), 0);
}
