#include "platform/gfx/ScaledRendition.h"

#include "platform/gfx/ImageDrawing.h"
#include "testsupport/TestImages.h"

#include <algorithm>
#include <cairo.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using namespace gfx_testing;

namespace {

std::shared_ptr<gfx::Image> imageOf(const Picture& picture) {
    std::vector<std::uint32_t> pixels;
    for (const Rgba& c : picture.pixels)
        pixels.push_back(word(c));
    return gfx::Image::fromPixels(picture.width, picture.height, std::move(pixels));
}

// A 200 x 200 target over a background of its own, with the case's coordinates set up.
struct Target {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    cairo_t* cairo = cairo_create(surface);

    Target(double scale, double angle) {
        cairo_set_source_rgba(cairo, 0.2, 0.5, 0.7, 0.8);
        cairo_paint(cairo);
        cairo_rotate(cairo, angle);
        cairo_scale(cairo, scale, scale);
    }
    ~Target() {
        cairo_destroy(cairo);
        cairo_surface_destroy(surface);
    }
    // The largest difference of one channel of one pixel from the other target's.
    int differenceFrom(Target& other) {
        auto mine = bytes(), theirs = other.bytes();
        int largest = 0;
        for (std::size_t i = 0; i < mine.size(); ++i)
            largest = std::max(largest, std::abs(int(mine[i]) - int(theirs[i])));
        return largest;
    }
    std::vector<unsigned char> bytes() {
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        return {data, data + cairo_image_surface_get_stride(surface) * 200};
    }
};

struct Case {
    const char* name;
    double scale, angle;
    gfx::Rect rect;
    bool resizable;
    bool kept;
};

// Through a rendition an image comes out as drawn directly (to within two levels in a channel: a
// filter that scales each axis differently works wider than a pixel's eight bits, and a kept
// rendition is rounded to them once), and the rendition is kept only where it can be copied as it is.
TEST(ScaledRendition, DrawsExactlyWhatDrawingDirectlyDrawsAndKeepsOnlyWhatCopiesAsItIs) {
    const Case cases[] = {
        {"halved onto whole pixels", 1, 0, {10, 20, 60, 60}, false, true},
        {"at scale two onto whole pixels", 2, 0, {5.5, 10, 30, 45}, false, true},
        {"enlarged", 1, 0, {0, 0, 190, 170}, false, true},
        {"at its own size", 1, 0, {7, 7, 120, 120}, false, false},
        {"onto half pixels", 1, 0, {10.5, 20, 60, 60}, false, false},
        {"rotated", 1, 0.3, {40, 0, 60, 60}, false, false},
        {"resizable", 1, 0, {10, 20, 90, 40}, true, false},
    };
    auto picture = imageOf(Picture::sticker(120, 120, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = c.resizable ? picture->resizableImageWithCapInsets({10, 10, 10, 10}) : picture;
        Target direct(c.scale, c.angle), through(c.scale, c.angle);
        gfx::drawImage(direct.cairo, *image, c.rect);
        gfx::ScaledRendition rendition;
        rendition.draw(through.cairo, image, c.rect);
        EXPECT_EQ(rendition.isKept(), c.kept);
        EXPECT_LE(through.differenceFrom(direct), 2);
        // Drawn again from what was kept, over itself.
        gfx::drawImage(direct.cairo, *image, c.rect);
        rendition.draw(through.cairo, image, c.rect);
        EXPECT_LE(through.differenceFrom(direct), 2);
    }
}

// Another image (the next frame of a GIF, even in the buffer of the last) replaces what was kept.
TEST(ScaledRendition, AnotherImageOfTheSameSizeIsNotDrawnFromTheOldOne) {
    gfx::ScaledRendition rendition;
    Target direct(1, 0), through(1, 0);
    for (int variant = 0; variant < 3; ++variant) {
        auto frame = imageOf(Picture::sticker(120, 120, variant));
        gfx::drawImage(direct.cairo, *frame, {20, 20, 60, 60});
        rendition.draw(through.cairo, frame, {20, 20, 60, 60});
        EXPECT_TRUE(through.bytes() == direct.bytes()) << variant;
    }
    rendition.clear();
    EXPECT_FALSE(rendition.isKept());
}

} // namespace
