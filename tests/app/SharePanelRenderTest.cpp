#include "app/ExpressionShareView.h"
#include "app/ShareManager.h"
#include "platform/gfx/ImageEncoder.h"
#include "tests/app/SharePanelFixture.h"
#include "tests/fixtures/ui/PixelReader.h"
#include "tests/fixtures/ui/TouchDriver.h"

#include <gtest/gtest.h>

using gfx::Color;
using gfx::Point;
using gfx::Rect;
using testing_support::PixelReader;

namespace {

const Color white = Color::whiteColor();
// The veil at rest over a white screen, and the toast's box over it.
const Color veiled = Color::white(0.2);
const Color toastBox = Color::white(0.4);
// The icons' discs, as the image generator paints them.
const Color weChatGreen = Color::rgba(0.03, 0.76, 0.38);
const Color qqBlue = Color::rgba(0.07, 0.70, 0.96);
const Color copyOrange = Color::rgba(0.98, 0.60, 0.13);
const Color stickerBlue = Color::rgb255(0x33, 0x66, 0xcc);

} // namespace

// The panel and the toast as the renderer draws them, over a white screen. With
// STICKERS_TEST_RENDERS set, the stages are written there as PNG files to look at.
class SharePanelRenderTest : public SharePanelFixture {
protected:
    SharePanelRenderTest() {
        root->view()->setBackgroundColor(white);
        // A sticker twice as wide as it is high, in one colour.
        std::vector<std::uint32_t> pixels(240 * 120, 0xff3366cc);
        wide = bundle.write("表情包/笑脸/wide.png",
                            *gfx::ImageEncoder::png(*gfx::Image::fromPixels(240, 120, pixels)));
    }

    // A window of that size showing an empty white screen.
    static std::shared_ptr<ui::Window> windowOfSize(double width, double height) {
        auto made = std::make_shared<ui::Window>(Rect{0, 0, width, height});
        auto screen = std::make_shared<ui::ViewController>();
        made->setRootViewController(screen);
        made->makeKeyAndVisible();
        screen->view()->setBackgroundColor(white);
        return made;
    }

    std::string wide;
};

TEST_F(SharePanelRenderTest, TheOpenPanelDarkensTheWindowAndShowsThePreviewAndTheThreeButtons) {
    struct Case {
        double width, height;
        double centres[3];
    };
    const Case cases[] = {{320, 568, {62.5, 160, 257.5}}, {375, 667, {76.25, 187.5, 298.75}}};
    const Color discs[] = {weChatGreen, qqBlue, copyOrange};
    for (auto& c : cases) {
        SCOPED_TRACE(c.width);
        auto host = windowOfSize(c.width, c.height);
        auto panel = show(wide, host);
        advance(openDuration);
        auto pixels = testing_support::render(host);
        pixels.saveForInspection("share-panel-open-" + std::to_string(int(c.width)));

        // The veil: black at 0.8 over the white screen, at the corners too.
        for (Point p : {Point{2, 2}, Point{c.width - 2, c.height - 2}, Point{c.width / 2, c.height - 40}})
            EXPECT_TRUE(pixels.shows(p, veiled, 4));

        // The preview: a 120-point square whose bottom edge is 70 points above the middle, the
        // wide sticker stretched over all of it.
        Rect square{c.width / 2 - 60, c.height / 2 - 190, 120, 120};
        EXPECT_EQ(pixels.inkBounds({0, 0, c.width, c.height / 2 - 40}, veiled), square);
        EXPECT_TRUE(pixels.shows({square.minX() + 1, square.minY() + 1}, stickerBlue, 8));
        EXPECT_TRUE(pixels.shows({square.maxX() - 1, square.maxY() - 1}, stickerBlue, 8));

        double middleY = c.height / 2 + 15;
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            Rect buttonArea{c.centres[i] - 35, middleY - 45, 70, 90};
            // The image's round icon fills the top 70-point square of the button...
            Rect image{buttonArea.minX(), buttonArea.minY(), 70, 70};
            Rect imageInk = pixels.inkBounds(image, veiled);
            EXPECT_NEAR(imageInk.midX(), c.centres[i], 1);
            EXPECT_NEAR(imageInk.midY(), image.midY(), 1);
            EXPECT_GT(imageInk.width(), 66);
            EXPECT_TRUE(pixels.shows({image.minX() + 6, image.midY()}, discs[i], 8));
            // ...and the white title's label starts 5 points below it, centred, its text inside it.
            auto label = panel->shareButtons()[i]->titleLabel();
            Rect title = label->convertRectToView(label->bounds(), nullptr);
            EXPECT_DOUBLE_EQ(title.minY(), image.maxY() + 5);
            EXPECT_FALSE(pixels.hasInk({buttonArea.minX(), image.maxY() + 0.5, 70, 4.5}, veiled));
            Rect titleInk = pixels.inkBounds(title.insetBy(-10, -4), veiled);
            ASSERT_FALSE(titleInk.isEmpty());
            EXPECT_EQ(titleInk.intersection(title), titleInk);
            EXPECT_NEAR(titleInk.midX(), c.centres[i], 1.5);
            EXPECT_GT(pixels.count(titleInk, white, 40), 10);
        }
    }
}

TEST_F(SharePanelRenderTest, ThePanelFadesInAndOut) {
    // The GIF sticker, to look at: its first frames play in the preview.
    auto panel = show(sticker("1.gif"));
    advance(0.1);
    auto appearing = testing_support::render(window);
    appearing.saveForInspection("share-panel-appearing");
    auto veil = appearing.at({2, 2});
    EXPECT_GT(veil.r, 51 + 10); // lighter than at rest, darker than the screen
    EXPECT_LT(veil.r, 255 - 10);

    advance(openDuration);
    testing_support::render(window).saveForInspection("share-panel-open-gif");

    testing_support::tapAt(*window, {20, 620});
    advance(0.1);
    auto closing = testing_support::render(window);
    closing.saveForInspection("share-panel-closing");
    veil = closing.at({2, 2});
    EXPECT_GT(veil.r, 51 + 10);
    EXPECT_LT(veil.r, 255 - 10);

    advance(0.2);
    EXPECT_TRUE(testing_support::render(window).shows({2, 2}, white, 2));
}

TEST_F(SharePanelRenderTest, TheToastSitsCentred72PointsAboveTheBottom) {
    auto panel = open(sticker("2.png"));
    testing_support::tap(*button(*panel, ShareTypeCopy));
    advance(0.21 + 0.5);
    auto pixels = testing_support::render(window);
    pixels.saveForInspection("share-panel-toast");

    // A dark box of 140 x 37 points with rounded corners, its centre at (187.5, 595).
    Rect box{187.5 - 70, 667 - 72 - 18.5, 140, 37};
    EXPECT_EQ(pixels.inkBounds({0, 400, 375, 267}, white), box);
    EXPECT_TRUE(pixels.shows({box.minX() + 3, box.midY()}, toastBox, 4));
    EXPECT_TRUE(pixels.shows({box.minX() + 0.25, box.minY() + 0.25}, white, 40));
    // The white text in its middle.
    Rect text = pixels.inkBounds(box.insetBy(6, 3), toastBox);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_NEAR(text.midX(), box.midX(), 2);
    EXPECT_NEAR(text.midY(), box.midY(), 3);
    EXPECT_GT(pixels.count(text, white, 40), 10);
}
