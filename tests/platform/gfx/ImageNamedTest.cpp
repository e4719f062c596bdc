/*
 * Writes PNG and JPEG variants into the test bundle and checks how gfx::Image::named picks one for
 * a screen scale. The @2x or @3x suffix gives the image's scale, so every variant of one name is
 * the same size in points. Also checks the nearest-variant fallback and that missing, broken,
 * empty or outside names give nullptr.
 */
#include "platform/gfx/ImageEncoder.h"
#include "tests/fixtures/TestEnvironment.h"
#include "testsupport/TestImages.h"

#include <gtest/gtest.h>

using namespace gfx_testing;

namespace {

// Bundle images whose variants differ in size: 10, 20 and 30 pixels wide for the same 10 points.
class NamedImage : public testing_support::TestEnvironment {
protected:
    void add(const std::string& file, int pixels) {
        // Every variant holds the same opaque colour, so only the pixel count tells the variants
        // apart.
        bundle.write(file, encodePng(Picture::filled(pixels, pixels, {1, 2, 3, 255}), PngKind::Rgb8));
    }
};

TEST_F(NamedImage, TakesTheVariantForTheScreen) {
    add("icon.png", 10);
    add("icon@2x.png", 20);
    add("icon@3x.png", 30);
    for (double screen : {1.0, 2.0, 3.0}) {
        auto image = gfx::Image::named("icon", screen);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->scale(), screen);
        EXPECT_EQ(image->pixelWidth(), int(10 * screen));
        EXPECT_EQ(image->size(), (gfx::Size{10, 10}));
    }
    auto withExtension = gfx::Image::named("icon.png", 3);
    ASSERT_TRUE(withExtension);
    EXPECT_EQ(withExtension->scale(), 3);
}

TEST_F(NamedImage, FallsBackToTheNearestVariant) {
    add("only2x@2x.png", 20);
    add("plain.png", 10);
    add("two.png", 10);
    add("two@3x.png", 30);
    struct Case {
        const char* name;
        double screen;
        double scale;
    };
    // A tie picks the larger scale: for "two" at screen 2, the 1x and 3x variants are equally far
    // away and 3 is expected.
    for (Case c : {Case{"only2x", 3, 2}, Case{"only2x", 1, 2}, Case{"plain", 3, 1}, Case{"two", 2, 3},
                   Case{"two", 1, 1}}) {
        auto image = gfx::Image::named(c.name, c.screen);
        ASSERT_TRUE(image) << c.name << " at " << c.screen;
        EXPECT_EQ(image->scale(), c.scale) << c.name << " at " << c.screen;
        EXPECT_EQ(image->size(), (gfx::Size{10, 10}));
    }
}

TEST_F(NamedImage, OtherExtensionsAndMissingOrBrokenFiles) {
    bundle.write("photo@2x.jpg", encodeJpeg(Picture::filled(8, 8, {9, 9, 9, 255}), JpegKind::Rgb));
    bundle.write("broken.png", std::string_view("not a png"));
    auto photo = gfx::Image::named("photo.jpg", 2);
    ASSERT_TRUE(photo);
    // 8 pixels at @2x is 4 points.
    EXPECT_EQ(photo->size(), (gfx::Size{4, 4}));
    EXPECT_EQ(gfx::Image::named("missing", 2), nullptr);
    EXPECT_EQ(gfx::Image::named("broken", 1), nullptr);
    EXPECT_EQ(gfx::Image::named("", 2), nullptr);
    EXPECT_EQ(gfx::Image::named("../outside", 2), nullptr);
}

} // namespace
