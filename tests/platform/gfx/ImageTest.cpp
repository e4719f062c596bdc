/*
 * Checks gfx::Image itself: the empty image, re-scaling with withScale and the clamping of cap
 * insets. The filled() helper makes solid images of a given pixel size and scale.
 */
#include "platform/gfx/Image.h"

#include "platform/gfx/ImageContext.h"
#include "platform/gfx/ImageEncoder.h"
#include "testsupport/TestImages.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace gfx_testing;

namespace {

const Rgba kRed{255, 0, 0, 255};

std::shared_ptr<gfx::Image> filled(int width, int height, Rgba colour, double scale = 1) {
    return gfx::Image::fromPixels(
        width, height, std::vector<std::uint32_t>(std::size_t(width) * height, word(colour)), scale);
}

} // namespace

TEST(Image, AnEmptyImageIsAValidImageThatDrawsAndEncodesToNothing) {
    auto empty = gfx::Image::empty();
    ASSERT_TRUE(empty);
    EXPECT_NE(gfx::Image::empty(), empty); // a new one each time
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(empty->size(), (gfx::Size{0, 0}));
    EXPECT_EQ(empty->scale(), 1);
    EXPECT_FALSE(filled(1, 1, kRed)->isEmpty());

    gfx::ImageContext context({4, 4}, gfx::ImageContext::Opacity::Transparent, 2);
    context.drawImage(*empty, {0, 0, 4, 4});
    // Both the plain and the resizable empty image must leave every pixel of the 8 x 8 canvas at
    // zero.
    context.drawImage(*empty->resizableImageWithCapInsets({1, 1, 1, 1}), {0, 0, 4, 4});
    auto drawn = context.image();
    ASSERT_TRUE(drawn);
    for (int y = 0; y < drawn->pixelHeight(); ++y)
        for (int x = 0; x < drawn->pixelWidth(); ++x)
            ASSERT_EQ(drawn->pixelAt(x, y), 0u) << x << "," << y;

    EXPECT_EQ(gfx::ImageEncoder::png(*empty), std::nullopt);
    EXPECT_EQ(gfx::ImageEncoder::jpeg(*empty, 1.0), std::nullopt);
}

TEST(Image, AnotherScaleSharesThePixelsAndChangesTheSizeInPoints) {
    auto image = filled(240, 120, kRed)->resizableImageWithCapInsets({1, 1, 1, 1});
    struct Case {
        double scale, kept;
    };
    // A scale of 0, a negative one or NaN is expected to become 1. The pixels stay shared, and the
    // result is no longer resizable.
    for (Case c : {Case{4, 4}, Case{0.5, 0.5}, Case{0, 1}, Case{-2, 1}, Case{std::nan(""), 1}}) {
        SCOPED_TRACE(c.scale);
        auto scaled = image->withScale(c.scale);
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->scale(), c.kept);
        EXPECT_EQ(scaled->size(), (gfx::Size{240 / c.kept, 120 / c.kept}));
        EXPECT_EQ(scaled->pixels(), image->pixels());
        EXPECT_FALSE(scaled->isResizable());
    }
}

TEST(Image, CapInsetsAreNeverNegative) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // A 3 x 1.5-point image (scale 2): half the height less one is below zero.
    auto image = filled(6, 3, kRed, 2);
    double h = image->size().height, w = image->size().width;
    struct Case {
        gfx::EdgeInsets given, kept;
    };
    // With h = 1.5 and w = 3, the first case gives -0.25 and 0.5: the negatives become 0 and 0.5
    // stays. Negative zero, infinities and NaN all become 0, and finite non-negative insets are
    // kept.
    const Case cases[] = {
        {{h / 2 - 1, w / 2 - 1, h / 2 - 1, w / 2 - 1}, {0, 0.5, 0, 0.5}},
        {{-3, -0.0, -infinity, nan}, {0, 0, 0, 0}},
        {{infinity, 1, nan, 2}, {0, 1, 0, 2}},
        {{0.25, 0.5, 0.25, 0.5}, {0.25, 0.5, 0.25, 0.5}},
    };
    for (auto& c : cases) {
        auto resizable = image->resizableImageWithCapInsets(c.given);
        EXPECT_TRUE(resizable->isResizable());
        EXPECT_EQ(resizable->capInsets(), c.kept);
        // signbit catches -0.0, which would compare equal to 0 in the check above.
        EXPECT_FALSE(std::signbit(resizable->capInsets().top));
    }
}
