/*
 * Checks the scale that makes an image's longer side come out at a given width in points. The
 * scale is the longer pixel side divided by that width, and it is confirmed by decoding at that
 * scale. Bytes that do not decode, and widths that are zero, negative or NaN, give 0.
 */
#include "app/UIImage+Scale.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageEncoder.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// Builds a PNG of the given size filled with one pixel value; if encoding fails, the test is
// marked failed and empty data is returned.
core::Data png(int width, int height) {
    auto image = gfx::Image::fromPixels(width, height,
                                        std::vector<std::uint32_t>(std::size_t(width) * height, 0xff808080u));
    auto bytes = gfx::ImageEncoder::png(*image);
    EXPECT_TRUE(bytes);
    return bytes.value_or(core::Data{});
}

} // namespace

TEST(UIImageScaleTest, TheLongerSideMeasuresTheWidth) {
    struct Case {
        int width, height;
        double toWidth;
        double scale;
    };
    // Worked rows: 240x120 to 60 gives 240/60 = 4, and the tall 120x240 gives the same; 30x20 to
    // 60 gives 30/60 = 0.5, which enlarges the image.
    const Case cases[] = {
        {240, 120, 60, 4.0}, {120, 240, 60, 4.0}, {60, 60, 60, 1.0}, {30, 20, 60, 0.5}, {240, 120, 120, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " to " << c.toWidth);
        core::Data bytes = png(c.width, c.height);
        double scale = UIImage_Scale::properScaleWithImageData_toWidth(bytes, c.toWidth);
        // Exact equality holds because each expected ratio is exactly representable.
        EXPECT_EQ(scale, c.scale);
        // Decoded at that scale, the longer side is the width in points.
        auto shown = gfx::Image::withData(bytes, scale);
        ASSERT_NE(shown, nullptr);
        EXPECT_DOUBLE_EQ(std::max(shown->size().width, shown->size().height), c.toWidth);
    }
}

TEST(UIImageScaleTest, BytesThatDoNotDecodeGiveZero) {
    EXPECT_EQ(UIImage_Scale::properScaleWithImageData_toWidth(core::Data::fromString("not an image"), 60), 0);
    EXPECT_EQ(UIImage_Scale::properScaleWithImageData_toWidth(core::Data{}, 60), 0);
}

// Dividing by a zero width would give infinity; zero, negative and NaN widths all yield 0 instead.
TEST(UIImageScaleTest, AWidthThatIsNotPositiveGivesZeroRatherThanInfinity) {
    core::Data bytes = png(240, 120);
    for (double width : {0.0, -60.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(UIImage_Scale::properScaleWithImageData_toWidth(bytes, width), 0) << width;
}
