/*
 * Checks that ImageContext renders into a canvas sized in points and returns an Image whose pixel
 * size is those points times the scale. Each test creates a context, draws with drawImage or
 * fillRect, calls image() and compares single pixels with words built by word() from Rgba values.
 * Source images are made by imageOf from Picture helpers.
 */
#include "platform/gfx/ImageContext.h"

#include "testsupport/TestImages.h"

#include <gtest/gtest.h>

using namespace gfx_testing;
using gfx::ImageContext;

namespace {

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

std::shared_ptr<gfx::Image> imageOf(const Picture& picture, double scale = 1) {
    std::vector<std::uint32_t> pixels;
    for (const Rgba& c : picture.pixels)
        pixels.push_back(word(c));
    return gfx::Image::fromPixels(picture.width, picture.height, std::move(pixels), scale);
}

TEST(ImageContext, TwoByTwoStretchedIntoThirtyPointsAtScaleTwo) {
    ImageContext context({30, 30}, ImageContext::Opacity::Transparent, 2);
    // At scale 2 the 30-point canvas is 60 x 60 pixels, so each of the four source pixels spreads
    // over 30 x 30 output pixels.
    auto source = imageOf(Picture::quadrants(2, 2, kRed, kGreen, kBlue, kWhite));
    context.drawImage(*source, {0, 0, 30, 30});
    auto image = context.image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (gfx::Size{30, 30}));
    EXPECT_EQ(image->scale(), 2);
    ASSERT_EQ(image->pixelWidth(), 60);
    ASSERT_EQ(image->pixelHeight(), 60);
    // Smooth stretching: the outer half of each source pixel (15 pixels from each edge) keeps its
    // colour exactly, and the middle blends all four.
    for (auto [x, y, colour] :
         {std::tuple{0, 0, kRed}, std::tuple{14, 14, kRed}, std::tuple{59, 0, kGreen},
          std::tuple{45, 14, kGreen}, std::tuple{0, 59, kBlue}, std::tuple{14, 45, kBlue},
          std::tuple{59, 59, kWhite}, std::tuple{45, 45, kWhite}})
        EXPECT_EQ(image->pixelAt(x, y), word(colour)) << x << "," << y;
    // Pixel (30, 30) is where the four quadrants meet. Red, green, blue and white average to (255
    // + 0 + 0 + 255) / 4 = 127.5 in each colour byte, so the expected value is 128 within 16. The
    // top byte stays 255 because every source pixel is opaque.
    std::uint32_t middle = image->pixelAt(30, 30);
    EXPECT_EQ(middle >> 24, 255u);
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(int((middle >> shift) & 0xff), 128, 16) << shift;
}

TEST(ImageContext, StartsClearOrBlackAndFillsOver) {
    ImageContext clear({4, 2}, false, 1);
    clear.fillRect({2, 0, 2, 2}, gfx::Color::rgba(0, 0, 1, 0.5));
    auto image = clear.image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelAt(0, 0), 0u);
    EXPECT_EQ(image->pixelAt(3, 1), word({0, 0, 255, 128}));

    ImageContext opaque({4, 2}, ImageContext::Opacity::Opaque, 3);
    // 4 x 2 points at scale 3 make 12 x 6 pixels, and the one-point-wide fill covers pixel columns
    // 0-2 only; 0.5 of 255 rounds to 128.
    opaque.fillRect({0, 0, 1, 2}, gfx::Color::rgb255(0, 255, 0, 0.5));
    auto solid = opaque.image();
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->pixelWidth(), 12);
    EXPECT_EQ(solid->pixelAt(11, 5), word({0, 0, 0, 255}));
    EXPECT_EQ(solid->pixelAt(0, 0), word({0, 128, 0, 255})); // half green over black
}

TEST(ImageContext, DrawsAtAnOffsetAndUpToFractionalEdges) {
    ImageContext context({10, 22.5}, false, 2);
    auto red = imageOf(Picture::filled(3, 3, kRed));
    // From 5 to 10 points at scale 2 covers pixels 10-19 on each axis, so pixels 9 and 20 stay
    // clear. The 22.5-point height still gives a whole 45 rows.
    context.drawImage(*red, {5, 5, 5, 5});
    auto image = context.image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelHeight(), 45);
    EXPECT_EQ(image->pixelAt(9, 9), 0u);
    EXPECT_EQ(image->pixelAt(10, 10), word(kRed));
    EXPECT_EQ(image->pixelAt(19, 19), word(kRed));
    EXPECT_EQ(image->pixelAt(19, 20), 0u);
}

TEST(ImageContext, ResizableImageKeepsItsCaps) {
    // 5 x 5 points at scale 1: a 2-pixel red frame around a blue centre pixel... stretched.
    Picture picture = Picture::filled(5, 5, kRed);
    picture.at(2, 2) = kBlue;
    auto plain = imageOf(picture);
    auto resizable = plain->resizableImageWithCapInsets({2, 2, 2, 2});
    EXPECT_TRUE(resizable->isResizable());
    EXPECT_FALSE(plain->isResizable());
    EXPECT_EQ(resizable->pixels(), plain->pixels()); // the same pixels, not a copy

    ImageContext context({20, 20}, false, 1);
    // With 2-pixel caps on a 20-pixel target, the red caps hold columns and rows 0-1 and 18-19,
    // and the single blue centre pixel is stretched over 2-17.
    context.drawImage(*resizable, {0, 0, 20, 20});
    auto image = context.image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelAt(0, 0), word(kRed));
    EXPECT_EQ(image->pixelAt(1, 10), word(kRed)); // the left cap stays 2 pixels wide
    EXPECT_EQ(image->pixelAt(10, 1), word(kRed));
    EXPECT_EQ(image->pixelAt(3, 10), word(kBlue)); // the centre stretches to the caps
    EXPECT_EQ(image->pixelAt(10, 10), word(kBlue));
    EXPECT_EQ(image->pixelAt(16, 16), word(kBlue));
    EXPECT_EQ(image->pixelAt(18, 18), word(kRed));
}

TEST(ImageContext, UnusableSizeGivesNoImage) {
    // Zero width, negative height and 1e9 points (2e9 pixels at scale 2) are all unusable sizes.
    // Drawing into such a context still runs, and image() returns nullptr.
    for (gfx::Size size : {gfx::Size{0, 10}, gfx::Size{10, -1}, gfx::Size{1e9, 1}}) {
        ImageContext context(size, false, 2);
        context.fillRect({0, 0, 1, 1}, gfx::Color::black());
        EXPECT_EQ(context.image(), nullptr);
    }
}

} // namespace
