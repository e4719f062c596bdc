/*
 * Encodes images with ImageEncoder, decodes them again through gfx::Image::withData and compares
 * pixel words. PNG must round-trip exactly, including the choice between an RGB and an RGBA
 * layout. JPEG must stay within a small error, follow its quality setting and flatten alpha.
 * Images come from Pictures via imageOf at scale 2.
 */
#include "platform/gfx/ImageEncoder.h"

#include "testsupport/TestImages.h"

#include <gtest/gtest.h>

using namespace gfx_testing;
using gfx::ImageEncoder;

namespace {

std::shared_ptr<gfx::Image> imageOf(const Picture& picture) {
    std::vector<std::uint32_t> pixels;
    for (const Rgba& c : picture.pixels)
        pixels.push_back(word(c));
    return gfx::Image::fromPixels(picture.width, picture.height, std::move(pixels), 2);
}

std::vector<std::uint32_t> pixelsOf(const gfx::Image& image) {
    // Copies width * height words, computed in size_t, for whole-image comparisons.
    return {image.pixels(), image.pixels() + std::size_t(image.pixelWidth()) * image.pixelHeight()};
}

TEST(ImageEncoder, PngRoundTripIsExactForEveryAlpha) {
    // Every alpha level with several colours: un-premultiplying and premultiplying again must
    // land on the same words.
    Picture picture = Picture::filled(256, 4, {});
    // Alpha equals x, so the 256 columns cover every alpha level. Green takes 0, 85, 170 and 255
    // over the rows, and blue x * 7 wraps within a byte.
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 4; ++y)
            picture.at(x, y) = {std::uint8_t(255 - x), std::uint8_t(y * 85), std::uint8_t(x * 7),
                                std::uint8_t(x)};
    auto image = imageOf(picture);
    auto png = ImageEncoder::png(*image);
    ASSERT_TRUE(png);
    auto decoded = gfx::Image::withData(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(pixelsOf(*decoded), pixelsOf(*image));
}

TEST(ImageEncoder, OpaquePngIsWrittenWithoutAlpha) {
    auto image = imageOf(Picture::sticker(40, 40));
    auto opaque = imageOf(Picture::noise(40, 40, 3));
    auto withAlpha = ImageEncoder::png(*image);
    auto without = ImageEncoder::png(*opaque);
    ASSERT_TRUE(withAlpha && without);
    EXPECT_EQ(withAlpha->bytes()[25], 6); // IHDR colour type: RGBA
    EXPECT_EQ(without->bytes()[25], 2);   // RGB
    auto decoded = gfx::Image::withData(*without);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(pixelsOf(*decoded), pixelsOf(*opaque));
}

TEST(ImageEncoder, JpegRoundTripIsCloseAndQualityChangesTheSize) {
    auto sticker = imageOf(Picture::quadrants(32, 32, {200, 30, 40, 255}, {20, 180, 90, 255},
                                              {10, 20, 200, 255}, {240, 240, 240, 255}));
    auto jpeg = ImageEncoder::jpeg(*sticker, 0.9);
    ASSERT_TRUE(jpeg);
    // Decoded at scale 2 to match the source's scale, so the sizes in points can be compared.
    auto decoded = gfx::Image::withData(*jpeg, 2);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), sticker->size());
    for (auto [x, y] : {std::pair{4, 4}, std::pair{27, 4}, std::pair{4, 27}, std::pair{27, 27}})
        for (int shift : {24, 16, 8, 0})
            EXPECT_NEAR(int((decoded->pixelAt(x, y) >> shift) & 0xff),
                        int((sticker->pixelAt(x, y) >> shift) & 0xff), 6);

    auto noisy = imageOf(Picture::noise(64, 64, 11));
    auto small = ImageEncoder::jpeg(*noisy, 0.1), best = ImageEncoder::jpeg(*noisy, 1.0);
    ASSERT_TRUE(small && best);
    // At quality 0.1, the noisy image's file must be less than a third of the size of the one at
    // 1.0.
    EXPECT_LT(small->size() * 3, best->size());
    EXPECT_TRUE(ImageEncoder::jpeg(*noisy, -5)); // out of range is clamped
}

TEST(ImageEncoder, JpegDropsAlphaOverBlack) {
    auto translucent = imageOf(Picture::filled(16, 16, {255, 255, 255, 128}));
    auto jpeg = ImageEncoder::jpeg(*translucent, 1);
    ASSERT_TRUE(jpeg);
    auto decoded = gfx::Image::withData(*jpeg);
    ASSERT_TRUE(decoded);
    std::uint32_t p = decoded->pixelAt(8, 8);
    EXPECT_EQ(p >> 24, 255u);
    // White at alpha 128 over black leaves about 128 in each colour byte, with the top byte
    // opaque.
    EXPECT_NEAR(int((p >> 16) & 0xff), 128, 2);
    EXPECT_NEAR(int(p & 0xff), 128, 2);
}

} // namespace
