/*
 * Tests ImageView: GIF playback timing and loop counts, pausing when off screen or hidden, how
 * still and animated images replace each other, release of cached GIF frames, and drawing. GIFs of
 * solid frames come from solidFramesGif, and colourIndex reads their colour back as 0, 1 or 2 for
 * red, green or blue. Time moves only through advance on the test clock, so frame changes can be
 * checked to the millisecond. The drawing tests render a white 100 x 100 window and measure the
 * bounds of non-white pixels to find where the image went.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/Renderer.h"
#include "tests/fixtures/ui/PixelReader.h"
#include "tests/fixtures/ui/TestWindow.h"
#include "tests/fixtures/ui/UITestEnvironment.h"
#include "tests/platform/ui/SolidFramesGif.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A still image of one colour, in points at the scale.
std::shared_ptr<gfx::Image> solid(int width, int height, std::uint32_t argb, double scale = 1) {
    // The product is taken in size_t, so large sizes cannot overflow int.
    return gfx::Image::fromPixels(
        width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, argb), scale);
}

// The red, green and blue of a displayed frame's first pixel, as 0 or 1 each.
int colourIndex(const std::shared_ptr<gfx::Image>& image) {
    // A missing image, or a pixel with no full channel, gives -1.
    if (!image)
        return -1;
    std::uint32_t pixel = image->pixelAt(0, 0);
    // Channels are tested red, then green, then blue, and only a full 0xff counts. So 0xffff00ff
    // gives 0, and 0xff7f0000 gives -1.
    if ((pixel & 0x00ff0000u) == 0x00ff0000u)
        return 0;
    if ((pixel & 0x0000ff00u) == 0x0000ff00u)
        return 1;
    if ((pixel & 0x000000ffu) == 0x000000ffu)
        return 2;
    return -1;
}

} // namespace

class ImageViewTest : public testing_support::UITestEnvironment {
protected:
    std::shared_ptr<gfx::AnimatedImage> gif(const std::vector<int>& delays, int loops) {
        auto image = gfx::AnimatedImage::withGifData(testing_support::solidFramesGif(delays, loops));
        // The check is non-fatal, so callers may still get a null image back.
        EXPECT_NE(image, nullptr);
        return image;
    }

    std::shared_ptr<testing_support::TestWindow> window = testing_support::TestWindow::make();
    std::shared_ptr<ui::ImageView> view = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 60, 60});
};

TEST_F(ImageViewTest, PlaysEachFrameForItsDelayAndStopsAfterItsLoopCount) {
    // The delays 10, 20 and 30 are in the units delayAtIndex reports. In these tests a delay of 10
    // lasts 0.1 of clock time.
    auto image = gif({10, 20, 30}, 1); // one repeat: two plays
    ASSERT_EQ(image->loopCount(), 2u);
    ASSERT_EQ(image->frameCount(), 3u);
    window->addSubview(view);
    view->setAnimatedImage(image);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(colourIndex(view->displayedImage()), 0);

    // Due times add up from the start, so the delays do not drift. With frame 0 at 0.1, the view
    // is checked at 0.099, still on frame 0, and at 0.101, already on frame 1.
    double due = clock->now();
    for (int loop = 0; loop < 2; ++loop) {
        for (std::size_t frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(testing::Message() << "loop " << loop << " frame " << frame);
            EXPECT_EQ(view->currentFrameIndex(), frame);
            EXPECT_EQ(colourIndex(view->displayedImage()), static_cast<int>(frame));
            due += image->delayAtIndex(frame);
            advance(due - 0.001 - clock->now());
            EXPECT_EQ(view->currentFrameIndex(), frame); // not a moment early
            advance(due + 0.001 - clock->now());
        }
    }
    // Two loops done: it rests on the last frame.
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->currentFrameIndex(), 2u);
    EXPECT_EQ(colourIndex(view->displayedImage()), 2);
    // Once stopped, more time changes nothing.
    advance(5);
    EXPECT_EQ(view->currentFrameIndex(), 2u);
}

TEST_F(ImageViewTest, PlaysOnlyInAWindowAndWhileShown) {
    auto image = gif({10, 10, 10}, 0);
    view->setAnimatedImage(image);
    // The view is not in a window yet, so setting an animated image starts nothing, and a second
    // of time leaves frame 0 in place.
    EXPECT_FALSE(view->isAnimating()); // not on screen
    advance(1);
    EXPECT_EQ(view->currentFrameIndex(), 0u);

    window->addSubview(view);
    advance(0.1);
    EXPECT_EQ(view->currentFrameIndex(), 1u);

    // Hiding pauses playback where it is; unhiding picks up again from the same frame.
    view->setHidden(true);
    EXPECT_FALSE(view->isAnimating());
    advance(1);
    EXPECT_EQ(view->currentFrameIndex(), 1u);
    view->setHidden(false);
    advance(0.1);
    EXPECT_EQ(view->currentFrameIndex(), 2u);

    // Leaving the window pauses as well. Coming back from frame 2 of 3 with loop count 0 wraps to
    // frame 0.
    view->removeFromSuperview();
    advance(1);
    EXPECT_EQ(view->currentFrameIndex(), 2u);
    window->addSubview(view);
    advance(0.1);
    EXPECT_EQ(view->currentFrameIndex(), 0u); // loops for ever
    EXPECT_TRUE(view->isAnimating());
}

TEST_F(ImageViewTest, AStillImageAndAnAnimatedOneReplaceEachOther) {
    window->addSubview(view);
    // A 2 x 1 still image, so its size is easy to tell from the 4 x 4 GIF frames.
    auto still = gfx::Image::fromPixels(2, 1, {0xffff0000u, 0xffff0000u});
    auto pressed = gfx::Image::fromPixels(1, 1, {0xff00ff00u});
    view->setImage(still);
    view->setHighlightedImage(pressed);
    EXPECT_EQ(view->displayedImage(), still);
    view->setHighlighted(true);
    EXPECT_EQ(view->displayedImage(), pressed);
    view->setHighlighted(false);
    // Measured from the still image, once the highlight is off.
    EXPECT_EQ(view->sizeThatFits({}), (gfx::Size{2, 1}));

    // Setting an animated image clears the still image, and the size now comes from the 4 x 4
    // frames.
    view->setAnimatedImage(gif({10, 10}, 0));
    EXPECT_EQ(view->image(), nullptr);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->sizeThatFits({}), (gfx::Size{4, 4}));

    view->setImage(nullptr); // a cleared still image clears everything and stops playback
    EXPECT_EQ(view->animatedImage(), nullptr);
    EXPECT_EQ(view->displayedImage(), nullptr);
    EXPECT_FALSE(view->isAnimating());
    advance(1);

    view->setAnimatedImage(nullptr);
    EXPECT_EQ(view->displayedImage(), nullptr);
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(ImageViewTest, ASingleFrameGifShowsWithoutPlayingAndImageViewsTakeNoTouches) {
    window->addSubview(view);
    // A single frame shows without playing, even though a loop count is given.
    view->setAnimatedImage(gif({10}, -1));
    EXPECT_EQ(colourIndex(view->displayedImage()), 0);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_FALSE(view->isUserInteractionEnabled());
    // Image views are closed to touches, so the hit falls through to the window.
    EXPECT_EQ(window->hitTest({10, 10}), window);
}

TEST_F(ImageViewTest, APlayingViewThatIsLetGoStopsItsTimer) {
    window->addSubview(view);
    view->setAnimatedImage(gif({10, 10}, 0));
    // If the view expires after the last strong pointer is dropped, nothing else, such as a
    // playback timer, still holds it. Removing and re-adding it first stops and restarts playback
    // once before the release.
    std::weak_ptr<ui::ImageView> weak = view;
    view->removeFromSuperview();
    window->addSubview(view);
    view->removeFromSuperview();
    view.reset();
    EXPECT_TRUE(weak.expired());
    advance(1); // no timer left pointing at it
}

TEST_F(ImageViewTest, AViewThatStopsShowingItsGifLetsTheImageDropItsFrames) {
    using testing_support::TestWindow;
    // One cached 4 x 4 frame at 4 bytes a pixel, plus the image's own overhead for each frame.
    const std::size_t frameBytes = 4 * 4 * 4 + gfx::AnimatedImage::kFrameOverheadBytes;
    struct Case {
        const char* how;
        std::function<void(std::shared_ptr<ui::ImageView>&, std::shared_ptr<TestWindow>&)> stop;
    };
    const Case cases[] = {
        {"leaves the window", [](auto& shown, auto&) { shown->removeFromSuperview(); }},
        {"its parent leaves the window",
         [](auto& shown, auto& host) {
             // The view moves under a parent that is already in the window. This still counts as
             // one showing, and only removing the parent hides it.
             auto parent = std::make_shared<ui::View>();
             host->addSubview(parent);
             parent->addSubview(shown);
             EXPECT_EQ(shown->animatedImage()->showingCount(), 1u);
             parent->removeFromSuperview();
         }},
        {"hides", [](auto& shown, auto&) { shown->setHidden(true); }},
        {"clears its image", [](auto& shown, auto&) { shown->setImage(nullptr); }},
        {"takes a still image",
         [](auto& shown, auto&) { shown->setImage(gfx::Image::fromPixels(1, 1, {0xff000000u})); }},
        {"takes another GIF",
         [this](auto& shown, auto&) {
             shown->setAnimatedImage(gif({10, 10}, 0));
         }},
        {"goes away with its window",
         [](auto& shown, auto& host) {
             // The view and its window are released together. The image stays alive through the
             // loop's `image` pointer, so its counts can still be read.
             shown.reset();
             host.reset();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto host = TestWindow::make();
        // Five frames of 0.1 each. After 0.35 at least three of them have been shown and cached.
        auto image = gif({10, 10, 10, 10, 10}, 0);
        auto shown = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 60, 60});
        host->addSubview(shown);
        shown->setAnimatedImage(image);
        EXPECT_EQ(image->showingCount(), 1u);
        advance(0.35);
        EXPECT_GE(image->cachedFrameBytes(), 3 * frameBytes);

        c.stop(shown, host);
        EXPECT_EQ(image->showingCount(), 0u);
        // Once nothing shows the image, it keeps at most one frame.
        EXPECT_LE(image->cachedFrameBytes(), frameBytes);
    }
}

TEST_F(ImageViewTest, AGifShownAgainPlaysOnAndOneStillShownKeepsItsFrames) {
    const std::size_t frameBytes = 4 * 4 * 4 + gfx::AnimatedImage::kFrameOverheadBytes;
    auto image = gif({10, 10, 10, 10, 10}, 0);
    auto other = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 60, 60});
    window->addSubview(view);
    window->addSubview(other);
    view->setAnimatedImage(image);
    other->setAnimatedImage(image);
    advance(0.35);
    // Both views show the same image, and it counts each of them.
    EXPECT_EQ(image->showingCount(), 2u);
    view->removeFromSuperview();
    EXPECT_GE(image->cachedFrameBytes(), 3 * frameBytes); // the other view still plays it

    other->removeFromSuperview();
    EXPECT_LE(image->cachedFrameBytes(), frameBytes);
    window->addSubview(view);
    // Playback resumes from the frame it paused on, rather than restarting.
    std::size_t at = view->currentFrameIndex();
    advance(0.1);
    EXPECT_EQ(view->currentFrameIndex(), at + 1);
    // solidFramesGif colours its frames red, green and blue in turn, so frame n shows colour n %
    // 3.
    EXPECT_EQ(colourIndex(view->displayedImage()), static_cast<int>((at + 1) % 3));
    advance(0.5);
    // After 0.5 more, all five frames have been decoded again and are kept while shown.
    EXPECT_EQ(image->cachedFrameBytes(), 5 * frameBytes);
}

// Drawing: a 100 x 100 white window at scale 2.
class ImageViewDrawingTest : public testing_support::UITestEnvironment {
protected:
    // A white background lets inkBounds find the image as the only non-white area.
    ImageViewDrawingTest() { window->setBackgroundColor(gfx::Color::whiteColor()); }

    std::shared_ptr<testing_support::TestWindow> window =
        std::make_shared<testing_support::TestWindow>(gfx::Rect{0, 0, 100, 100});
};

// Worked examples. AspectFit scales 20 x 10 to 60 x 30, centred at y 30 + (40 - 30) / 2 = 35.
// AspectFill scales it to 80 x 40, at x 20 + (60 - 80) / 2 = 10, spilling 10 past each side.
// Center puts it at (20 + 20, 30 + 15) = (40, 45).
TEST_F(ImageViewDrawingTest, EachContentModePlacesTheImageWhereItSays) {
    // A 20 x 10 point image (40 x 20 pixels at scale 2) in a 60 x 40 view at (20, 30).
    using ui::ContentMode;
    struct Case {
        ContentMode mode;
        gfx::Rect where;
    } cases[] = {
        {ContentMode::ScaleToFill, {20, 30, 60, 40}},    {ContentMode::Redraw, {20, 30, 60, 40}},
        {ContentMode::ScaleAspectFit, {20, 35, 60, 30}}, {ContentMode::ScaleAspectFill, {10, 30, 80, 40}},
        {ContentMode::Center, {40, 45, 20, 10}},         {ContentMode::Top, {40, 30, 20, 10}},
        {ContentMode::Bottom, {40, 60, 20, 10}},         {ContentMode::Left, {20, 45, 20, 10}},
        {ContentMode::Right, {60, 45, 20, 10}},          {ContentMode::TopLeft, {20, 30, 20, 10}},
        {ContentMode::TopRight, {60, 30, 20, 10}},       {ContentMode::BottomLeft, {20, 60, 20, 10}},
        {ContentMode::BottomRight, {60, 60, 20, 10}},
    };
    // 40 x 20 pixels at scale 2 is 20 x 10 points.
    auto image = solid(40, 20, 0xffff0000u, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto view = std::make_shared<ui::ImageView>(gfx::Rect{20, 30, 60, 40});
        view->setImage(image);
        view->setContentMode(c.mode);
        window->addSubview(view);
        auto pixels = testing_support::render(window);
        EXPECT_EQ(pixels.inkBounds({0, 0, 100, 100}, gfx::Color::whiteColor()), c.where);
        // Removed so that each case draws into a plain white window.
        view->removeFromSuperview();
    }
}

TEST_F(ImageViewDrawingTest, AnImageSpillingOverIsCutOnlyByAClippingView) {
    auto view = std::make_shared<ui::ImageView>(gfx::Rect{20, 30, 60, 40});
    view->setImage(solid(40, 20, 0xffff0000u, 2));
    view->setContentMode(ui::ContentMode::ScaleAspectFill);
    view->setClipsToBounds(true);
    window->addSubview(view);
    EXPECT_EQ(testing_support::render(window).inkBounds({0, 0, 100, 100}, gfx::Color::whiteColor()),
              (gfx::Rect{20, 30, 60, 40}));

    // The area a spilling image covers is drawn again when it goes.
    view->setClipsToBounds(false);
    ui::Renderer renderer(window);
    renderer.displayIfNeeded();
    view->setImage(nullptr);
    renderer.displayIfNeeded();
    EXPECT_FALSE(
        testing_support::PixelReader(renderer.image()).hasInk({0, 0, 100, 100}, gfx::Color::whiteColor()));
}

TEST_F(ImageViewDrawingTest, AResizableImageKeepsItsCornersAndStretchesBetweenThem) {
    // 30 x 30 pixels: red 10-pixel corners, blue edges and centre; caps of 10 on every side.
    std::vector<std::uint32_t> pixels(30 * 30, 0xff0000ffu);
    // A pixel is red only when both x and y fall in a 10-pixel band at either end, which gives the
    // four corners.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if ((x < 10 || x >= 20) && (y < 10 || y >= 20))
                pixels[static_cast<std::size_t>(y) * 30 + x] = 0xffff0000u;
    // The caps are 5 points, which is 10 pixels at scale 2, matching the red corners.
    auto image =
        gfx::Image::fromPixels(30, 30, std::move(pixels), 2)->resizableImageWithCapInsets({5, 5, 5, 5});
    auto view = std::make_shared<ui::ImageView>(gfx::Rect{10, 10, 80, 40});
    view->setImage(image);
    window->addSubview(view);

    auto shown = testing_support::render(window);
    const gfx::Color red = gfx::Color::rgba(1, 0, 0), blue = gfx::Color::rgba(0, 0, 1);
    // The non-blue bounds in the top-left 20 x 20 are the red corner alone: 5 x 5 points at (10,
    // 10), kept at its size rather than stretched.
    EXPECT_EQ(shown.inkBounds({10, 10, 20, 20}, blue), (gfx::Rect{10, 10, 5, 5})); // top-left corner
    // The view ends at (90, 50), so the bottom-right corner covers 85 to 90 by 45 to 50.
    EXPECT_EQ(shown.inkBounds({70, 30, 20, 20}, blue), (gfx::Rect{85, 45, 5, 5})); // bottom-right
    // (50, 12) lies on the top edge between the corners, which stretches blue.
    EXPECT_TRUE(shown.shows({50, 12}, blue));                                      // a stretched edge
    EXPECT_TRUE(shown.shows({12, 12}, red));
}

TEST_F(ImageViewDrawingTest, APlayingGifShowsItsCurrentFrame) {
    auto view = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 100, 100});
    view->setAnimatedImage(gfx::AnimatedImage::withGifData(testing_support::solidFramesGif({10, 10}, 0)));
    window->addSubview(view);
    ui::Renderer renderer(window);
    renderer.displayIfNeeded();
    EXPECT_TRUE(testing_support::PixelReader(renderer.image()).shows({50, 50}, gfx::Color::rgba(1, 0, 0)));

    advance(0.1);
    ASSERT_EQ(view->currentFrameIndex(), 1u);
    // A new frame must mark the renderer as needing display, or the old frame would stay on
    // screen.
    EXPECT_TRUE(renderer.needsDisplay());
    renderer.displayIfNeeded();
    EXPECT_TRUE(testing_support::PixelReader(renderer.image()).shows({50, 50}, gfx::Color::rgba(0, 1, 0)));
}
