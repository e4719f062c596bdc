/*
 * Checks that an image view's animated GIF plays only while some part of it can be seen, and that
 * the renderer leaves wholly covered views undrawn without changing any pixel. Each OcclusionTest
 * puts a playing six-frame GIF in a 60-point ImageView on a TestWindow. A test arranges views
 * around it, lets the occlusion pass run with settle(), then advances the test clock and reads the
 * frame index, the image's showing count and the run loop's timers. The Covers suite runs one
 * check over a table of arrangements, OcclusionDrawingTest adds a counting view beneath to see
 * what the Renderer draws, and a seeded random-tree test compares the Renderer's image with the
 * fixture's render pixel by pixel.
 */
#include "platform/ui/Occlusion.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Renderer.h"
#include "tests/fixtures/ui/PixelReader.h"
#include "tests/fixtures/ui/TestWindow.h"
#include "tests/fixtures/ui/UITestEnvironment.h"
#include "tests/platform/ui/SolidFramesGif.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <ostream>
#include <random>

namespace {

using testing_support::TestWindow;

// Six frames, 0.1 s each, looping for ever.
std::shared_ptr<gfx::AnimatedImage> playingGif() {
    return gfx::AnimatedImage::withGifData(testing_support::solidFramesGif({10, 10, 10, 10, 10, 10}, 0));
}

// A full-opacity white background makes the view an opaque cover; several cases below derive
// translucent, faded or rounded covers from it by changing one property.
std::shared_ptr<ui::View> opaqueView(gfx::Rect frame) {
    auto view = std::make_shared<ui::View>(frame);
    view->setBackgroundColor(gfx::Color::whiteColor());
    return view;
}

// Counts what the renderer asks it to draw.
class CountingView : public ui::View {
public:
    using View::View;
    // Counts each draw call so a test can tell whether the renderer skipped this view; the counter
    // is mutable because draw is const.
    void draw(ui::GraphicsContext&, gfx::Rect) const override { ++draws; }
    mutable int draws = 0;
};

class OcclusionTest : public testing_support::UITestEnvironment {
protected:
    // The player joins the window and then gets the GIF, so each test starts with it playing and
    // uncovered.
    OcclusionTest() {
        window->addSubview(player);
        player->setAnimatedImage(playingGif());
    }

    // Lets the turn's occlusion pass run.
    void settle() { advance(0); }

    std::shared_ptr<TestWindow> window = TestWindow::make();
    // At (20, 20), 60 points square, on the 375 x 667 window at scale 2.
    std::shared_ptr<ui::ImageView> player = std::make_shared<ui::ImageView>(gfx::Rect{20, 20, 60, 60});
};

// One row of the Covers table: arrange changes the window or the player before settling, and plays
// says whether the GIF must then be animating.
struct CoverCase {
    const char* name;
    std::function<void(TestWindow&, ui::ImageView&)> arrange;
    bool plays;
};

// Lets gtest print a failing parameter by its case name instead of its raw bytes.
void PrintTo(const CoverCase& c, std::ostream* out) {
    *out << c.name;
}

class Covers : public OcclusionTest, public testing::WithParamInterface<CoverCase> {};

TEST_P(Covers, AGifPlaysOnlyWhereItCanBeSeen) {
    const CoverCase& c = GetParam();
    // The arrangement runs before settle(), so the occlusion pass sees the finished layout.
    c.arrange(*window, *player);
    settle();
    EXPECT_EQ(player->isAnimating(), c.plays);
    // The image's showing count must be 1 while it plays and 0 while the player cannot be seen.
    EXPECT_EQ(player->animatedImage()->showingCount(), c.plays ? 1u : 0u);
    std::size_t at = player->currentFrameIndex();
    // 0.35 s spans three of the 0.1 s frames, so a playing GIF must have moved on and a stopped
    // one must still show the same frame.
    advance(0.35);
    if (c.plays)
        EXPECT_NE(player->currentFrameIndex(), at);
    else
        EXPECT_EQ(player->currentFrameIndex(), at);
}

// The lambdas take auto& so each fits the std::function<void(TestWindow&, ImageView&)> signature;
// the final argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, Covers,
    testing::Values(CoverCase{"nothing_over_it", [](auto&, auto&) {}, true},
                    CoverCase{"an_opaque_view_over_it",
                              [](auto& window, auto&) {
                                  // Added last, so it lies above the player and covers the whole
                                  // 375 x 667 window.
                                  window.addSubview(opaqueView({0, 0, 375, 667}));
                              },
                              false},
                    CoverCase{"an_opaque_view_beneath_it",
                              [](auto& window, auto&) {
                                  // Inserted at index 0, beneath the player, so it hides nothing
                                  // of it.
                                  window.insertSubview(opaqueView({0, 0, 375, 667}), 0);
                              },
                              true},
                    CoverCase{"a_translucent_colour_over_it",
                              [](auto& window, auto&) {
                                  auto veil = opaqueView({0, 0, 375, 667});
                                  // Alpha 0.8 on the colour leaves the view see-through, so it
                                  // does not count as a cover.
                                  veil->setBackgroundColor(gfx::Color::black().withAlpha(0.8));
                                  window.addSubview(veil);
                              },
                              true},
                    CoverCase{"an_opaque_view_faded_over_it",
                              [](auto& window, auto&) {
                                  auto veil = opaqueView({0, 0, 375, 667});
                                  // A view alpha just below 1 is enough to stop an opaque-coloured
                                  // view counting as a cover.
                                  veil->setAlpha(0.99);
                                  window.addSubview(veil);
                              },
                              true},
                    CoverCase{"a_view_without_colour_over_it",
                              [](auto& window, auto&) {
                                  // No background colour, so nothing is painted over the player.
                                  window.addSubview(std::make_shared<ui::View>(gfx::Rect{0, 0, 375, 667}));
                              },
                              true},
                    CoverCase{"an_opaque_view_missing_a_corner",
                              [](auto& window, auto&) {
                                  // Starting at x 21 leaves the player's 1-point strip from x 20
                                  // to 21 uncovered, which is enough for it to keep playing.
                                  window.addSubview(opaqueView({21, 0, 375, 667}));
                              },
                              true},
                    CoverCase{"two_opaque_halves_together",
                              [](auto& window, auto&) {
                                  // Neither half covers the player (x 20..80) alone, but they meet
                                  // at x 50 and together cover it, so the pass must join separate
                                  // covers.
                                  window.addSubview(opaqueView({0, 0, 50, 667}));
                                  window.addSubview(opaqueView({50, 0, 325, 667}));
                              },
                              false},
                    // At scale 2 both left edges fall inside the same pixel, which the cover's antialiased
                    // edge does not hide.
                    CoverCase{"an_edge_inside_a_pixel",
                              [](auto& window, auto& player) {
                                  player.setFrame({20.1, 20, 60, 60});
                                  window.addSubview(opaqueView({20.1, 0, 300, 667}));
                              },
                              true},
                    CoverCase{"rounded_corners_over_its_corners",
                              [](auto& window, auto&) {
                                  auto cover = opaqueView({20, 20, 60, 60});
                                  // Same frame as the player, but rounding the corners leaves the
                                  // player's corners showing.
                                  cover->layer().setCornerRadius(10);
                                  window.addSubview(cover);
                              },
                              true},
                    // Its bounding box holds the gif, its diamond does not reach the gif's corners.
                    CoverCase{"a_turned_square_over_it",
                              [](auto& window, auto&) {
                                  auto cover = opaqueView({10, 10, 80, 80});
                                  double c = std::cos(std::numbers::pi / 4),
                                         s = std::sin(std::numbers::pi / 4);
                                  cover->setTransform({c, s, -s, c, 0, 0});
                                  window.addSubview(cover);
                              },
                              true},
                    CoverCase{"a_cover_cut_short_by_a_clipping_parent",
                              [](auto& window, auto&) {
                                  // The clip keeps only x 0..50 of the full-window cover, leaving
                                  // the player's x 50..80 visible.
                                  auto clip = std::make_shared<ui::View>(gfx::Rect{0, 0, 50, 667});
                                  clip->setClipsToBounds(true);
                                  clip->addSubview(opaqueView({0, 0, 375, 667}));
                                  window.addSubview(clip);
                              },
                              true},
                    CoverCase{"a_cover_inside_a_rounded_clipping_parent",
                              [](auto& window, auto&) {
                                  auto clip = std::make_shared<ui::View>(gfx::Rect{20, 20, 60, 60});
                                  clip->setClipsToBounds(true);
                                  clip->layer().setCornerRadius(10);
                                  // The child overhangs the clip on every side, yet the clip's
                                  // rounded corners cut it back, so the player's corners show.
                                  clip->addSubview(opaqueView({-10, -10, 80, 80}));
                                  window.addSubview(clip);
                              },
                              true},
                    CoverCase{"a_hidden_parent",
                              [](auto& window, auto& player) {
                                  auto parent = std::make_shared<ui::View>(gfx::Rect{0, 0, 375, 667});
                                  window.addSubview(parent);
                                  // shared_from_this moves the existing player into the parent;
                                  // hiding the parent afterwards hides the player with it.
                                  parent->addSubview(player.shared_from_this());
                                  parent->setHidden(true);
                              },
                              false},
                    CoverCase{"outside_the_window",
                              [](auto&, auto& player) {
                                  // x 400 lies past the 375-point window width, so none of the
                                  // player is on screen.
                                  player.setFrame({400, 20, 60, 60});
                              },
                              false},
                    CoverCase{"scrolled_out_of_a_clipping_parent",
                              [](auto& window, auto& player) {
                                  auto scroller = std::make_shared<ui::View>(gfx::Rect{0, 0, 375, 300});
                                  scroller->setClipsToBounds(true);
                                  window.addSubview(scroller);
                                  scroller->addSubview(player.shared_from_this());
                                  // Moving the bounds origin to y 400 shows content y 400..700 in
                                  // the 300-point-high scroller, while the player sits at y
                                  // 20..80.
                                  scroller->setBounds({0, 400, 375, 300});
                              },
                              false},
                    CoverCase{"an_opaque_subview_of_its_own",
                              [](auto&, auto& player) {
                                  // An opaque subview filling the player's own 60 x 60 bounds
                                  // hides it too.
                                  player.addSubview(opaqueView({0, 0, 60, 60}));
                              },
                              false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OcclusionTest, ACoveredGifStopsWhereItIsCostsNothingAndGoesOnWhenUncovered) {
    auto image = player->animatedImage();
    // Frames 0, 1 and 2 start at 0, 0.1 and 0.2 s, so 0.25 s in it shows frame 2.
    advance(0.25);
    ASSERT_EQ(player->currentFrameIndex(), 2u);
    auto guide = opaqueView(window->bounds());
    window->addSubview(guide);
    settle();
    // Two seconds would loop the GIF several times if it still ran while covered.
    advance(2);
    EXPECT_EQ(player->currentFrameIndex(), 2u);
    EXPECT_EQ(image->showingCount(), 0u);
    // While covered, the image's cached frame data must come to exactly this fixed size.
    EXPECT_EQ(image->cachedFrameBytes(), 4 * 4 * 4 + gfx::AnimatedImage::kFrameOverheadBytes);
    // An idle screen: no timer, no frame tick.
    EXPECT_FALSE(core::RunLoop::main().nextTimerDue());
    EXPECT_FALSE(core::RunLoop::main().isTickingFrames());

    guide->removeFromSuperview();
    settle();
    // Uncovering resumes from the frame it stopped on instead of catching up on the covered time.
    EXPECT_EQ(player->currentFrameIndex(), 2u);
    advance(0.1);
    EXPECT_EQ(player->currentFrameIndex(), 3u);
    advance(0.35);
    // 0.35 s more gives three 0.1 s steps, 3 → 4 → 5 → 0, wrapping after the sixth frame.
    EXPECT_EQ(player->currentFrameIndex(), 0u);
}

// A cover must not pause or slow a running property animation: the linear 0.4 s fade must be half
// done at 0.2 s and finish within one 60 Hz frame of 0.4 s.
TEST_F(OcclusionTest, APropertyAnimationUnderACoverKeepsItsClock) {
    auto moving = std::make_shared<ui::View>(gfx::Rect{0, 100, 50, 50});
    window->addSubview(moving);
    window->addSubview(opaqueView(window->bounds()));
    settle();
    double start = clock->now();
    double finishedAt = -1;
    bool finished = false;
    ui::View::animate(
        0.4, 0, ui::AnimationOptions::CurveLinear, [&] { moving->setAlpha(0); },
        [&](bool done) {
            finished = done;
            finishedAt = clock->now();
        });
    advance(0.2);
    EXPECT_NEAR(moving->presentationAlpha(), 0.5, 0.05);
    advance(0.25);
    EXPECT_TRUE(finished);
    // The tolerance lets the completion land on the next 1/60 s frame tick after 0.4 s.
    EXPECT_NEAR(finishedAt - start, 0.4, 1.0 / 60 + 1e-9);
    EXPECT_EQ(moving->presentationAlpha(), 0);
}

// Puts a red CountingView beneath the player on a black window, so draw counts and pixels show
// whether the renderer drew it.
class OcclusionDrawingTest : public OcclusionTest {
protected:
    OcclusionDrawingTest() {
        window->setBackgroundColor(gfx::Color::black());
        under->setBackgroundColor(gfx::Color::rgba(1, 0, 0));
        // Index 0 places it below the player and below any cover added later.
        window->insertSubview(under, 0);
    }

    std::shared_ptr<CountingView> under = std::make_shared<CountingView>(gfx::Rect{100, 100, 100, 100});
};

TEST_F(OcclusionDrawingTest, WhatIsWhollyCoveredIsNotDrawnAndIsDrawnAgainWhenUncovered) {
    ui::Renderer renderer(window);
    auto cover = opaqueView({50, 50, 200, 200});
    window->addSubview(cover);
    // The cover spans 50..250 and the view 100..200 on both axes, so the view is wholly hidden and
    // never drawn.
    renderer.displayIfNeeded();
    EXPECT_EQ(under->draws, 0);
    EXPECT_TRUE(testing_support::PixelReader(renderer.image()).shows({150, 150}, gfx::Color::whiteColor()));

    // Its own changes under the cover draw nothing of it either.
    under->setNeedsDisplay();
    renderer.displayIfNeeded();
    EXPECT_EQ(under->draws, 0);

    // Now the cover spans x 50..150, so the view's right half, x 150..200, shows: one draw, red at
    // x 175 and still white at x 125.
    cover->setFrame({50, 50, 100, 200}); // half of it shows now
    renderer.displayIfNeeded();
    EXPECT_EQ(under->draws, 1);
    testing_support::PixelReader shown(renderer.image());
    EXPECT_TRUE(shown.shows({175, 150}, gfx::Color::rgba(1, 0, 0)));
    EXPECT_TRUE(shown.shows({125, 150}, gfx::Color::whiteColor()));

    cover->removeFromSuperview();
    renderer.displayIfNeeded();
    EXPECT_EQ(under->draws, 2);
    EXPECT_TRUE(testing_support::PixelReader(renderer.image()).shows({125, 150}, gfx::Color::rgba(1, 0, 0)));
}

TEST_F(OcclusionDrawingTest, ACoverFadingOutShowsWhatIsBeneathAtEveryFrame) {
    ui::Renderer renderer(window);
    auto cover = opaqueView(window->bounds());
    window->addSubview(cover);
    renderer.displayIfNeeded();
    ASSERT_EQ(under->draws, 0);

    // After one 1/60 s frame the cover's alpha is below 1, so it stops counting as opaque: the
    // view beneath must draw on that very frame and the GIF must play again.
    ui::View::animate(0.3, [&] { cover->setAlpha(0); });
    advance(1.0 / 60);
    renderer.displayIfNeeded();
    EXPECT_EQ(under->draws, 1);
    EXPECT_TRUE(player->isAnimating());
}

// Random trees of opaque, translucent, rounded, clipping, scrolled, turned, scaled, faded and
// hidden views, some edges inside pixels: what the renderer leaves out as covered must never
// change a pixel of what it draws.
class RandomTree {
public:
    explicit RandomTree(unsigned seed) : m_random(seed) {}

    // A 120 x 90 white window, filled with up to three levels of views below it.
    std::shared_ptr<TestWindow> make() {
        auto window = std::make_shared<TestWindow>(gfx::Rect{0, 0, 120, 90});
        window->setBackgroundColor(gfx::Color::whiteColor());
        fill(*window, 0);
        return window;
    }

private:
    double between(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(m_random);
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    // Whole, half or quarter points mostly, sometimes anywhere.
    double coordinate(double low, double high) {
        double v = between(low, high);
        // 70% of values snap to quarters, e.g. 37.62 → round(150.48) / 4 = 37.5, so many edges
        // line up exactly and the rest fall anywhere.
        return chance(0.7) ? std::round(v * 4) / 4 : v;
    }

    void fill(ui::View& parent, int depth) {
        // Depth 0 gets six children, depths 1 and 2 get 0 to 3 as int truncates, and deeper views
        // get int(between(0, 1)) = 0, which ends the recursion.
        int children = depth == 0 ? 6 : int(between(0, depth < 3 ? 4 : 1));
        for (int i = 0; i < children; ++i) {
            double w = coordinate(2, 100), h = coordinate(2, 80);
            auto view =
                std::make_shared<ui::View>(gfx::Rect{coordinate(-20, 110), coordinate(-20, 80), w, h});
            if (chance(0.6))
                view->setBackgroundColor(gfx::Color::rgba(between(0, 1), between(0, 1), between(0, 1),
                                                          chance(0.75) ? 1 : between(0, 1)));
            if (chance(0.2))
                view->setAlpha(chance(0.5) ? between(0.1, 1) : 0.001);
            if (chance(0.25))
                view->layer().setCornerRadius(between(0, 15));
            if (chance(0.3))
                view->setClipsToBounds(true);
            if (chance(0.15))
                view->setBounds({coordinate(-30, 30), coordinate(-30, 30), w, h});
            if (chance(0.15)) {
                double angle = between(-1, 1);
                view->setTransform(
                    {std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0});
            } else if (chance(0.1)) {
                view->setTransform(ui::Transform::scale(between(0.5, 1.5), between(0.5, 1.5)));
            }
            view->setHidden(chance(0.08));
            parent.addSubview(view);
            fill(*view, depth + 1);
        }
    }

    // One seeded generator drives every choice, so each seed rebuilds the same tree.
    std::mt19937 m_random;
};

TEST_F(OcclusionTest, LeavingOutWhatIsCoveredNeverChangesAPixel) {
    // The fixture's player is taken out so only the random tree is drawn.
    player->removeFromSuperview();
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        auto tree = RandomTree(seed).make();
        // The Renderer's image, which may leave covered views out, is compared with the fixture's
        // render of the same tree; any differing pixel fails the seed named by SCOPED_TRACE.
        ui::Renderer renderer(tree);
        tree->layoutIfNeeded();
        renderer.displayIfNeeded();
        auto skipped = renderer.image();
        auto whole = testing_support::render(tree).image();
        ASSERT_TRUE(skipped && whole);
        // Only widths are compared; the loops take the height from whole.
        ASSERT_EQ(skipped->pixelWidth(), whole->pixelWidth());
        int differing = 0;
        for (int y = 0; y < whole->pixelHeight(); ++y)
            for (int x = 0; x < whole->pixelWidth(); ++x)
                differing += skipped->pixelAt(x, y) != whole->pixelAt(x, y);
        EXPECT_EQ(differing, 0);
    }
}

} // namespace
