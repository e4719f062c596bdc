#include "platform/gfx/AnimatedImage.h"

#include "platform/core/MemoryWarning.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gfx/FrameBudget.h"
#include "testsupport/GifBuilder.h"
#include "testsupport/TestImages.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace gfx_testing;
using gfx::AnimatedImage;

namespace {

// Index 4 is the transparent one where a frame asks for it.
const std::vector<Rgb> kPalette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {1, 2, 3}};
constexpr std::uint8_t R = 0, G = 1, B = 2, W = 3, T = 4;
const std::uint32_t kRedWord = word({255, 0, 0, 255}), kGreenWord = word({0, 255, 0, 255});
const std::uint32_t kBlueWord = word({0, 0, 255, 255}), kWhiteWord = word({255, 255, 255, 255});

GifFrame rect(int left, int top, int width, int height, std::uint8_t index,
              Disposal disposal = Disposal::None) {
    GifFrame f{left, top, width, height, std::vector<std::uint8_t>(std::size_t(width) * height, index)};
    f.disposal = disposal;
    return f;
}

std::vector<std::uint32_t> pixelsOf(const gfx::Image& image) {
    return {image.pixels(), image.pixels() + std::size_t(image.pixelWidth()) * image.pixelHeight()};
}

// A GIF whose first frame fills a large screen and whose later frames are tiny: its decoded size
// is what the cache policy looks at, while the file stays small.
core::Data bigScreenGif(int side, int frames) {
    GifBuilder builder(side, side, kPalette);
    builder.solidFrame(W);
    for (int i = 1; i < frames; ++i)
        builder.frame(rect(i % side, 0, 1, 1, std::uint8_t(i % 4)));
    return builder.build();
}

TEST(AnimatedImage, DelaysFollowTheBrowsersRule) {
    GifBuilder gif(2, 2, kPalette);
    for (int centiseconds : {0, 1, 2, 10, 50}) {
        GifFrame f = rect(0, 0, 2, 2, R);
        f.delayCentiseconds = centiseconds;
        gif.frame(f);
    }
    GifFrame withoutControl = rect(0, 0, 2, 2, G);
    withoutControl.control = false;
    gif.frame(withoutControl);

    auto image = AnimatedImage::withGifData(gif.loopCount(0).build());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->frameCount(), 6u);
    const double expected[] = {0.1, 0.1, 0.02, 0.1, 0.5, 0.1};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(image->delayAtIndex(i), expected[i]) << "frame " << i;
    EXPECT_EQ(image->delayAtIndex(6), 0.0);
    EXPECT_EQ(image->size(), (gfx::Size{2, 2}));
}

// The NETSCAPE2.0 count is the repeats after the first play, as browsers read it.
TEST(AnimatedImage, LoopCountIsThePlaysBrowsersGiveIt) {
    struct Case {
        int written; // -1: no NETSCAPE2.0 record
        std::size_t plays;
    };
    for (Case c : {Case{0, 0}, Case{1, 2}, Case{3, 4}, Case{65535, 65536}, Case{-1, 1}}) {
        GifBuilder gif(2, 2, kPalette);
        if (c.written >= 0)
            gif.loopCount(c.written);
        auto image = AnimatedImage::withGifData(gif.solidFrame(R).solidFrame(G).build());
        ASSERT_TRUE(image);
        EXPECT_EQ(image->loopCount(), c.plays) << "written " << c.written;
    }
}

// Screen 4 x 4: frame 0 fills it red, frame 1 puts green on the middle 2 x 2 and disposes of it
// as the case says, frame 2 puts one blue pixel in the corner.
class Disposals : public testing::TestWithParam<std::tuple<Disposal, std::uint32_t>> {};

TEST_P(Disposals, NextFrameSeesWhatTheDisposalLeft) {
    auto [disposal, middleAfter] = GetParam();
    auto bytes = GifBuilder(4, 4, kPalette)
                     .frame(rect(0, 0, 4, 4, R))
                     .frame(rect(1, 1, 2, 2, G, disposal))
                     .frame(rect(0, 0, 1, 1, B))
                     .build();
    auto image = AnimatedImage::withGifData(bytes, 0, AnimatedImage::Predrawing::Off);
    ASSERT_TRUE(image);
    auto second = image->imageAtIndex(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->pixelAt(0, 0), kRedWord);
    EXPECT_EQ(second->pixelAt(1, 1), kGreenWord);
    EXPECT_EQ(second->pixelAt(2, 2), kGreenWord);

    auto third = image->imageAtIndex(2);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->pixelAt(0, 0), kBlueWord);
    EXPECT_EQ(third->pixelAt(1, 1), middleAfter);
    EXPECT_EQ(third->pixelAt(2, 2), middleAfter);
    EXPECT_EQ(third->pixelAt(3, 3), kRedWord);
    EXPECT_EQ(third->pixelAt(3, 0), kRedWord);
}

INSTANTIATE_TEST_SUITE_P(Methods, Disposals,
                         testing::Values(std::make_tuple(Disposal::Unspecified, kGreenWord),
                                         std::make_tuple(Disposal::None, kGreenWord),
                                         std::make_tuple(Disposal::Background, std::uint32_t{0}),
                                         std::make_tuple(Disposal::Previous, kRedWord)));

TEST(AnimatedImage, TransparentPixelsAndClippingLeaveTheCanvasAlone) {
    GifFrame holes{0, 0, 3, 1, {T, W, T}};
    holes.transparentIndex = T;
    auto bytes = GifBuilder(3, 3, kPalette)
                     .frame(rect(0, 0, 3, 3, R))
                     .frame(holes)
                     .frame(rect(2, 2, 5, 5, G))   // reaches far outside the 3 x 3 screen
                     .frame(rect(40, 40, 2, 2, B)) // wholly outside
                     .build();
    auto image = AnimatedImage::withGifData(bytes);
    ASSERT_TRUE(image);

    auto withHoles = image->imageAtIndex(1);
    ASSERT_TRUE(withHoles);
    EXPECT_EQ(withHoles->pixelAt(0, 0), kRedWord);
    EXPECT_EQ(withHoles->pixelAt(1, 0), kWhiteWord);
    EXPECT_EQ(withHoles->pixelAt(2, 0), kRedWord);

    auto clipped = image->imageAtIndex(2);
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->pixelWidth(), 3);
    EXPECT_EQ(clipped->pixelAt(2, 2), kGreenWord);
    EXPECT_EQ(clipped->pixelAt(1, 2), kRedWord);
    EXPECT_EQ(clipped->pixelAt(2, 1), kRedWord);

    auto outside = image->imageAtIndex(3);
    ASSERT_TRUE(outside);
    EXPECT_EQ(pixelsOf(*outside), pixelsOf(*clipped));
}

// A frame wholly off the screen that disposes to previous has nothing to save or put back, to
// the right (no columns) or below (no rows).
TEST(AnimatedImage, FramesOffTheScreenDisposingToPreviousLeaveTheCanvasAlone) {
    for (auto [left, top] : {std::pair{10, 0}, std::pair{0, 10}, std::pair{4, 3}}) {
        auto bytes = GifBuilder(4, 3, kPalette)
                         .solidFrame(R)
                         .frame(rect(left, top, 2, 2, G, Disposal::Previous))
                         .frame(rect(3, 2, 1, 1, B))
                         .build();
        auto image = AnimatedImage::withGifData(bytes);
        ASSERT_TRUE(image);
        auto red = pixelsOf(*image->posterImage());
        ASSERT_TRUE(image->imageAtIndex(1));
        EXPECT_EQ(pixelsOf(*image->imageAtIndex(1)), red) << left << "," << top;
        auto last = image->imageAtIndex(2);
        ASSERT_TRUE(last);
        EXPECT_EQ(last->pixelAt(0, 0), kRedWord);
        EXPECT_EQ(last->pixelAt(3, 2), kBlueWord);
    }
}

// Frames must come out the same however the cache makes the player go back and compose again,
// including a first frame that disposes to previous and a loop that restarts from the poster.
// Six 4 x 3 frames with every disposal; frames 0 and 3 dispose to previous.
core::Data mixedDisposalGif() {
    GifFrame sparkle{1, 1, 2, 1, {W, T}};
    sparkle.disposal = Disposal::Background;
    sparkle.transparentIndex = T;
    return GifBuilder(4, 3, kPalette)
        .frame(rect(0, 0, 2, 3, R, Disposal::Previous))
        .frame(rect(2, 0, 2, 3, G))
        .frame(sparkle)
        .frame(rect(0, 1, 4, 1, B, Disposal::Previous))
        .frame(rect(1, 0, 1, 3, W, Disposal::Background))
        .frame(rect(3, 2, 1, 1, R))
        .build();
}

TEST(AnimatedImage, FramesAreTheSameOnEveryLoopWhateverTheCache) {
    auto bytes = mixedDisposalGif();
    auto reference = AnimatedImage::withGifData(bytes);
    ASSERT_TRUE(reference);
    reference->beginShowing();
    ASSERT_EQ(reference->frameCacheLimit(), 6u);
    std::vector<std::vector<std::uint32_t>> expected;
    for (std::size_t i = 0; i < 6; ++i)
        expected.push_back(pixelsOf(*reference->imageAtIndex(i)));
    // Spot checks that the reference itself composes as it should.
    EXPECT_EQ(expected[0][0], kRedWord);
    EXPECT_EQ(expected[1][0], 0u);         // frame 0 disposed to the empty screen
    EXPECT_EQ(expected[1][3], kGreenWord); // (3, 0)
    EXPECT_EQ(expected[3][4 + 0], kBlueWord);
    EXPECT_EQ(expected[4][4 + 1], kWhiteWord); // (1, 1): the blue row was put back first
    EXPECT_EQ(expected[4][4 + 0], 0u);
    EXPECT_EQ(expected[5][4 + 1], 0u); // background disposal of the white column
    EXPECT_EQ(expected[5][8 + 3], kRedWord);

    for (std::size_t cache : {1, 2, 3}) {
        for (auto predrawing : {AnimatedImage::Predrawing::Off, AnimatedImage::Predrawing::On}) {
            auto image = AnimatedImage::withGifData(bytes, cache, predrawing);
            ASSERT_TRUE(image);
            image->beginShowing();
            EXPECT_EQ(image->frameCacheLimit(), cache);
            // Frames handed out stay as they were while playback goes on in recycled buffers.
            std::vector<std::shared_ptr<gfx::Image>> handedOut;
            for (int loop = 0; loop < 3; ++loop)
                for (std::size_t i = 0; i < 6; ++i) {
                    auto frame = image->imageAtIndex(i);
                    ASSERT_TRUE(frame);
                    EXPECT_EQ(pixelsOf(*frame), expected[i])
                        << "cache " << cache << " loop " << loop << " frame " << i;
                    EXPECT_LE(image->cachedFrameBytes(),
                              cache * (4 * 3 * 4 + AnimatedImage::kFrameOverheadBytes));
                    if (loop == 0)
                        handedOut.push_back(frame);
                }
            for (std::size_t i = 0; i < 6; ++i)
                EXPECT_EQ(pixelsOf(*handedOut[i]), expected[i]) << "kept frame " << i;
            // Jumping about works too.
            for (std::size_t i : {4u, 1u, 5u, 0u, 3u})
                EXPECT_EQ(pixelsOf(*image->imageAtIndex(i)), expected[i]) << "jump to " << i;
        }
    }
}

TEST(AnimatedImage, AnImageNoViewShowsKeepsOnlyTheFrameItStandsOnAndPlaysOnFromIt) {
    auto bytes = mixedDisposalGif();
    auto reference = AnimatedImage::withGifData(bytes);
    ASSERT_TRUE(reference);
    std::vector<std::vector<std::uint32_t>> expected;
    for (std::size_t i = 0; i < 6; ++i)
        expected.push_back(pixelsOf(*reference->imageAtIndex(i)));
    const std::size_t frameBytes = 4 * 3 * 4 + AnimatedImage::kFrameOverheadBytes;

    struct Case {
        std::size_t stoppedAt;
        std::size_t decodesForNext; // without predrawing
    };
    // Going on costs one frame, except after a frame that disposes to previous (the area it
    // saved went with the canvas, and the first frame with the cache: composed again from the
    // start).
    const Case cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 5}, {4, 1}, {5, 1}};
    for (auto predrawing : {AnimatedImage::Predrawing::Off, AnimatedImage::Predrawing::On}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "stopped at " << c.stoppedAt << " predrawing "
                                            << (predrawing == AnimatedImage::Predrawing::On));
            auto image = AnimatedImage::withGifData(bytes, 0, predrawing);
            ASSERT_TRUE(image);
            image->beginShowing();
            for (std::size_t i = 0; i <= c.stoppedAt; ++i)
                ASSERT_TRUE(image->imageAtIndex(i));
            image->endShowing();
            EXPECT_EQ(image->showingCount(), 0u);
            EXPECT_LE(image->cachedFrameBytes(), frameBytes);

            image->beginShowing();
            std::size_t before = image->decodedFrameCount();
            std::size_t next = (c.stoppedAt + 1) % 6;
            auto frame = image->imageAtIndex(next);
            ASSERT_TRUE(frame);
            EXPECT_EQ(pixelsOf(*frame), expected[next]);
            if (predrawing == AnimatedImage::Predrawing::Off) {
                EXPECT_EQ(image->decodedFrameCount() - before, c.decodesForNext);
            }
            // And on through two more loops, the frames as they always are.
            for (std::size_t step = 1; step <= 12; ++step) {
                std::size_t i = (next + step) % 6;
                auto later = image->imageAtIndex(i);
                ASSERT_TRUE(later);
                EXPECT_EQ(pixelsOf(*later), expected[i]) << "frame " << i;
            }
            EXPECT_EQ(image->cachedFrameBytes(), 6 * frameBytes); // the cache fills again
        }
    }
}

TEST(AnimatedImage, FramesStayWhileAnyViewStillShowsTheImage) {
    auto image = AnimatedImage::withGifData(bigScreenGif(20, 8));
    ASSERT_TRUE(image);
    const std::size_t frameBytes = 20 * 20 * 4 + AnimatedImage::kFrameOverheadBytes;
    image->beginShowing();
    image->beginShowing();
    for (std::size_t i = 0; i < 8; ++i)
        ASSERT_TRUE(image->imageAtIndex(i));
    EXPECT_EQ(image->cachedFrameBytes(), 8 * frameBytes);

    image->endShowing();
    EXPECT_EQ(image->cachedFrameBytes(), 8 * frameBytes);
    image->endShowing();
    EXPECT_EQ(image->cachedFrameBytes(), frameBytes);
    // An unmatched end is ignored; the next showing counts from nothing.
    image->endShowing();
    EXPECT_EQ(image->showingCount(), 0u);
    image->beginShowing();
    EXPECT_EQ(image->showingCount(), 1u);
}

TEST(AnimatedImage, CreationDecodesOnlyTheFirstFrame) {
    GifBuilder builder(240, 240, GifBuilder::webPalette());
    for (int i = 0; i < 60; ++i)
        builder.frame({0, 0, 240, 240, GifBuilder::webIndices(Picture::sticker(240, 240, i))});
    auto bytes = builder.loopCount(0).build();

    auto lazy = AnimatedImage::withGifData(bytes, 0, AnimatedImage::Predrawing::Off);
    ASSERT_TRUE(lazy);
    EXPECT_EQ(lazy->frameCount(), 60u);
    EXPECT_EQ(lazy->decodedFrameCount(), 1u);
    ASSERT_TRUE(lazy->posterImage());
    EXPECT_EQ(lazy->imageAtIndex(0), lazy->posterImage());
    EXPECT_EQ(lazy->decodedFrameCount(), 1u);
    ASSERT_TRUE(lazy->imageAtIndex(1));
    EXPECT_EQ(lazy->decodedFrameCount(), 2u);

    auto predrawn = AnimatedImage::withGifData(bytes, 0, AnimatedImage::Predrawing::On);
    ASSERT_TRUE(predrawn);
    predrawn->beginShowing();
    EXPECT_EQ(predrawn->decodedFrameCount(), 1u);
    ASSERT_TRUE(predrawn->imageAtIndex(1));
    EXPECT_EQ(predrawn->decodedFrameCount(), 3u); // frame 2 made ready ahead
    ASSERT_TRUE(predrawn->imageAtIndex(2));
    EXPECT_EQ(predrawn->decodedFrameCount(), 4u);

    // 60 frames of 240 x 240 are more than a small share of the budget decoded: with nothing
    // drawn ahead (the default) only the frame shown, and every frame decoded once per loop, the
    // first one too once it has gone.
    auto player = AnimatedImage::withGifData(bytes);
    ASSERT_TRUE(player);
    player->beginShowing();
    EXPECT_EQ(player->frameCacheLimit(), 1u);
    for (int loop = 0; loop < 2; ++loop)
        for (std::size_t i = 0; i < 60; ++i)
            ASSERT_TRUE(player->imageAtIndex(i));
    EXPECT_EQ(player->decodedFrameCount(), 1u + 59 + 60);
}

// The frame budget: images play two loops in turn (shown or not, as the case says), then a
// memory warning may come; each image is checked for the frames it keeps and decodes.
struct Sticker {
    int side;
    int frames;
    bool shown = true;
    std::size_t asked = 0;
    AnimatedImage::Predrawing predrawing = AnimatedImage::Predrawing::On;
};

struct BudgetCase {
    const char* name;
    std::size_t budgetBytes;
    std::vector<Sticker> stickers;
    bool memoryWarning;
    // Each image's frame limit at the end; it keeps all its frames when the limit holds them,
    // else the frame shown and the one predrawn after it.
    std::vector<std::size_t> limits;
};

void PrintTo(const BudgetCase& c, std::ostream* out) {
    *out << c.name;
}

std::size_t frameBytesOf(int side) {
    return std::size_t(side) * side * 4 + AnimatedImage::kFrameOverheadBytes;
}

class FrameBudgetPlans : public testing::TestWithParam<BudgetCase> {};

TEST_P(FrameBudgetPlans, KeepWhatTheBudgetAllows) {
    const BudgetCase& c = GetParam();
    auto budget = std::make_shared<gfx::FrameBudget>(c.budgetBytes);
    std::vector<std::shared_ptr<AnimatedImage>> images;
    for (const Sticker& sticker : c.stickers) {
        auto image = AnimatedImage::withGifData(bigScreenGif(sticker.side, sticker.frames), sticker.asked,
                                                sticker.predrawing, budget);
        ASSERT_TRUE(image);
        if (sticker.shown)
            image->beginShowing();
        images.push_back(image);
    }
    for (std::size_t k = 0; k < images.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "image " << k);
        auto& image = images[k];
        std::size_t n = image->frameCount();
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_TRUE(image->imageAtIndex(i));
            EXPECT_LE(image->cachedFrameBytes(), image->frameCacheLimit() * frameBytesOf(c.stickers[k].side));
        }
        std::size_t afterFirstLoop = image->decodedFrameCount();
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_TRUE(image->imageAtIndex(i));
        // A second loop decodes again every frame it did not keep.
        std::size_t keptWhilePlaying = image->frameCacheLimit();
        std::size_t expectedDecodes = keptWhilePlaying >= n ? 0 : n;
        EXPECT_EQ(image->decodedFrameCount() - afterFirstLoop, expectedDecodes);
        EXPECT_LE(budget->plannedBytes() + budget->pooledBytes(), budget->bytes());
    }
    if (c.memoryWarning)
        core::NotificationCenter::defaultCenter().post(core::MemoryWarningNotification);
    for (std::size_t k = 0; k < images.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "image " << k);
        std::size_t limit = c.limits[k], n = images[k]->frameCount();
        std::size_t kept = limit >= n ? n : std::min<std::size_t>(limit, 2);
        EXPECT_EQ(images[k]->frameCacheLimit(), limit);
        EXPECT_EQ(images[k]->cachedFrameBytes(), kept * frameBytesOf(c.stickers[k].side));
    }
    if (c.memoryWarning) {
        EXPECT_EQ(budget->plannedBytes(), 0u);
        EXPECT_EQ(budget->pooledBytes(), 0u);
        // Playing on after the warning keeps to one frame.
        ASSERT_TRUE(images[0]->imageAtIndex(1));
        EXPECT_EQ(images[0]->cachedFrameBytes(), frameBytesOf(c.stickers[0].side));
    }
    // Shown no more, every image gives its plan back and keeps one frame.
    for (std::size_t k = 0; k < images.size(); ++k) {
        if (c.stickers[k].shown)
            images[k]->endShowing();
        EXPECT_EQ(images[k]->cachedFrameBytes(), frameBytesOf(c.stickers[k].side));
    }
    EXPECT_EQ(budget->plannedBytes(), 0u);
}

// A small share is an eighth: 1 MiB keeps every frame of images up to 128 KiB of frames. 16 x 16
// frames take 1,280 bytes, 64 x 64 ones 16,640.
constexpr std::size_t kMiB = std::size_t{1} << 20;
const std::vector<Sticker> kFourSharing = {{16, 4}, {64, 10}, {64, 10}, {64, 10}};

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameBudgetPlans,
    testing::Values(
        BudgetCase{"small_gif_keeps_all", kMiB, {{16, 12}}, false, {12}},
        BudgetCase{"large_gif_keeps_a_window", kMiB, {{64, 40}}, false, {2}},
        BudgetCase{"gif_no_view_shows_keeps_one", kMiB, {{16, 12, false}}, false, {1}},
        BudgetCase{"memory_warning_drops_every_gif_to_one", kMiB, {{16, 12}, {64, 40}}, true, {1, 1}},
        // 48 KiB: the small one keeps all (3,840 bytes beyond its first frame), two
        // windows take 16,640 each, and the last finds no room for a second frame.
        BudgetCase{"gifs_share_the_budget_first_come", 48 * 1024, kFourSharing, false, {4, 2, 2, 1}},
        BudgetCase{"warning_over_a_shared_budget", 48 * 1024, kFourSharing, true, {1, 1, 1, 1}},
        // 50,000 frames of one pixel are 200 KB of pixels but 13 MB of frames.
        BudgetCase{"tiny_frames_count_their_overhead", 32 * kMiB, {{1, 50000}}, false, {2}},
        BudgetCase{"asked_size_within_the_budget", kMiB, {{64, 40, true, 3}}, false, {3}},
        BudgetCase{"asked_more_than_frames", kMiB, {{16, 4, true, 50}}, false, {4}},
        BudgetCase{"no_budget_one_frame", 0, {{16, 12}}, false, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimatedImage, GifsBeyondTheRefusalLimitAreRefusedWhateverTheCache) {
    EXPECT_TRUE(AnimatedImage::withGifData(bigScreenGif(2000, 16)));
    EXPECT_FALSE(AnimatedImage::withGifData(bigScreenGif(2000, 17)));
    EXPECT_FALSE(AnimatedImage::withGifData(bigScreenGif(2000, 17), 2, AnimatedImage::Predrawing::On));
}

TEST(AnimatedImage, OneFrameIsStillAnAnimatedImage) {
    auto image = AnimatedImage::withGifData(GifBuilder(3, 2, kPalette).solidFrame(B).build());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->frameCount(), 1u);
    EXPECT_EQ(image->imageAtIndex(0), image->posterImage());
    EXPECT_EQ(image->posterImage()->pixelAt(2, 1), kBlueWord);
    EXPECT_EQ(image->imageAtIndex(1), nullptr);
    EXPECT_EQ(image->decodedFrameCount(), 1u);
}

TEST(AnimatedImage, CutShortFileKeepsItsWholeFrames) {
    GifBuilder builder(8, 8, kPalette);
    for (std::uint8_t i = 0; i < 5; ++i)
        builder.solidFrame(i % 4);
    auto bytes = builder.build();
    std::size_t cut = builder.frameDataOffsets()[3] + 4; // inside frame 3's data
    auto image = AnimatedImage::withGifData(core::Data(bytes.bytes(), cut));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->frameCount(), 3u);
    ASSERT_TRUE(image->imageAtIndex(2));
    EXPECT_EQ(image->imageAtIndex(2)->pixelAt(7, 7), kBlueWord);
    EXPECT_EQ(image->imageAtIndex(3), nullptr);
}

TEST(AnimatedImage, BrokenFrameGivesNoneAndLaterFramesStillCompose) {
    GifBuilder builder(4, 4, kPalette);
    builder.frame(rect(0, 0, 4, 4, R))
        .frame(rect(0, 0, 2, 4, G))
        .frame(rect(0, 0, 4, 4, W))
        .frame(rect(3, 3, 1, 1, B));
    auto bytes = builder.build();
    std::vector<std::uint8_t> damaged(bytes.begin(), bytes.end());
    std::size_t data = builder.frameDataOffsets()[2]; // code size, then the first block's length
    for (std::size_t i = data + 2; i < data + 2 + damaged[data + 1]; ++i)
        damaged[i] = 0xff;
    auto image = AnimatedImage::withGifData(core::Data(damaged), 1, AnimatedImage::Predrawing::On);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->frameCount(), 4u);
    EXPECT_TRUE(image->imageAtIndex(1));
    EXPECT_EQ(image->imageAtIndex(2), nullptr);
    auto last = image->imageAtIndex(3);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->pixelAt(0, 0), kGreenWord); // as frame 1 left it
    EXPECT_EQ(last->pixelAt(2, 0), kRedWord);
    EXPECT_EQ(last->pixelAt(3, 3), kBlueWord);
}

TEST(AnimatedImage, NotAGifGivesNone) {
    EXPECT_EQ(AnimatedImage::withGifData(core::Data()), nullptr);
    EXPECT_EQ(AnimatedImage::withGifData(encodePng(Picture::filled(2, 2, {}), PngKind::Rgba8)), nullptr);
    EXPECT_EQ(AnimatedImage::withGifData(core::Data::fromString("GIF89a")), nullptr);
    EXPECT_EQ(
        AnimatedImage::withGifData(GifBuilder(60000, 60000, kPalette).frame(rect(0, 0, 1, 1, R)).build()),
        nullptr);
    EXPECT_EQ(AnimatedImage::withGifData(GifBuilder(8, 8, kPalette).loopCount(0).build()), nullptr);
}

} // namespace
