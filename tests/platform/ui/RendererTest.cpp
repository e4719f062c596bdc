/*
 * Builds small view trees in a white 100-point test window, renders them with
 * testing_support::render or a ui::Renderer kept across frames, and checks colours at chosen
 * points through PixelReader. Table-driven tests rebuild the window for each case, so no pixels or
 * damage carry over from one case to the next. Incremental tests call displayIfNeeded once to get
 * a first frame, make one change, then compare the damaged and redrawn rects or how often draw was
 * called. Time moves only through advance, which also drives animations and the per-turn layout
 * and display passes.
 */
#include "platform/ui/Renderer.h"

#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/ui/PixelReader.h"
#include "tests/fixtures/ui/TestWindow.h"
#include "tests/fixtures/ui/UITestEnvironment.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using gfx::Color;
using gfx::Rect;
using testing_support::PixelReader;
using testing_support::TestWindow;

namespace {

// Pure primaries keep blended results easy to work out: half blue over white is (0.5, 0.5, 1).
const Color white = Color::whiteColor();
const Color red = Color::rgba(1, 0, 0);
const Color green = Color::rgba(0, 1, 0);
const Color blue = Color::rgba(0, 0, 1);

// std::nullopt gives a view with no background of its own, so whatever lies beneath shows through
// it, as the translucency and scrolling tests rely on.
std::shared_ptr<ui::View> box(Rect frame, std::optional<Color> colour) {
    auto view = std::make_shared<ui::View>(frame);
    view->setBackgroundColor(colour);
    return view;
}

// A view that counts how often it is asked to draw its content.
class CountingView : public ui::View {
public:
    using View::View;
    // draw is const, so the counter has to be mutable for it to be bumped here.
    void draw(ui::GraphicsContext&, Rect) const override { ++draws; }
    mutable int draws = 0;
};

// Answers the smallest rect holding every rect given, or an empty rect for none, so a case with no
// damage compares equal to {}. For {10,10,20,20} and {50,10,20,20} it gives {10,10,60,20}.
Rect unionOf(const std::vector<Rect>& rects) {
    if (rects.empty())
        return {};
    double x1 = rects[0].minX(), y1 = rects[0].minY(), x2 = rects[0].maxX(), y2 = rects[0].maxY();
    for (const Rect& r : rects) {
        x1 = std::min(x1, r.minX());
        y1 = std::min(y1, r.minY());
        x2 = std::max(x2, r.maxX());
        y2 = std::max(y2, r.maxY());
    }
    return {x1, y1, x2 - x1, y2 - y1};
}

// A view that takes the colour its layout gives it: red when wide, blue otherwise.
class LaidOutView : public ui::View {
public:
    using View::View;
    // Starting 40 points wide the view goes blue; once its frame is 80 wide it goes red, so a red
    // pixel proves layout ran before the drawing in that turn.
    void layoutSubviews() override {
        ++layouts;
        setBackgroundColor(bounds().width() > 50 ? red : blue);
    }
    int layouts = 0;
};

} // namespace

// A 100 x 100 white window at the default scale of 2.
class RendererTest : public testing_support::UITestEnvironment {
protected:
    // The member initializer has already built window by the time this body runs.
    RendererTest() { window->setBackgroundColor(white); }

    std::shared_ptr<TestWindow> window = std::make_shared<TestWindow>(Rect{0, 0, 100, 100});
};

// A radius of 20 on a 40-point square at (10,10) curves its top-left corner round a circle centred
// at (30,30); (11,11) lies about 27 points from that centre, outside the curve, while (30,30) and
// the midpoint of the top edge lie inside it.
TEST_F(RendererTest, CornerRadiusRoundsTheBackgroundAndClipsOnlyWhenMasking) {
    struct Case {
        const char* name;
        bool masks;
        bool child;
        Color corner;
        Color centre;
    } cases[] = {
        {"background alone", false, false, white, red},
        {"masking cuts the subview", true, true, white, blue},
        {"without masking the subview shows in the corner", false, true, blue, blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each case, so nothing drawn in an earlier case remains.
        window = std::make_shared<TestWindow>(Rect{0, 0, 100, 100});
        window->setBackgroundColor(white);
        auto rounded = box({10, 10, 40, 40}, red);
        rounded->layer().setCornerRadius(20);
        // The blue child fills the whole square, so only masking can cut it at the corner; without
        // masking it covers the corner the background leaves white.
        rounded->setClipsToBounds(c.masks);
        if (c.child)
            rounded->addSubview(box({0, 0, 40, 40}, blue));
        window->addSubview(rounded);

        PixelReader pixels = testing_support::render(window);
        EXPECT_TRUE(pixels.shows({11, 11}, c.corner));
        EXPECT_TRUE(pixels.shows({30, 30}, c.centre));
        EXPECT_TRUE(pixels.shows({30, 10.5}, c.centre)); // the middle of an edge is not cut
    }
}

TEST_F(RendererTest, ATranslucentViewIsDrawnWithItsSubviewsAsOneGroup) {
    auto parent = box({0, 0, 100, 100}, std::nullopt);
    parent->setAlpha(0.5);
    parent->addSubview(box({10, 10, 40, 40}, red));
    parent->addSubview(box({30, 30, 40, 40}, blue));
    window->addSubview(parent);

    PixelReader pixels = testing_support::render(window);
    // Where they overlap only the blue shows, at half strength over the white: the red beneath
    // does not show through.
    EXPECT_TRUE(pixels.shows({40, 40}, Color::rgba(0.5, 0.5, 1)));
    // At (20,20) only red lies, so half red over white gives (1, 0.5, 0.5); (90,90) is outside
    // both children and the parent has no background, so white shows unchanged.
    EXPECT_TRUE(pixels.shows({20, 20}, Color::rgba(1, 0.5, 0.5)));
    EXPECT_TRUE(pixels.shows({90, 90}, white));
}

TEST_F(RendererTest, HiddenAndTransparentViewsDrawNothingOfTheirSubtree) {
    auto hidden = box({0, 0, 50, 50}, red);
    hidden->addSubview(box({0, 0, 10, 10}, blue));
    hidden->setHidden(true);
    auto transparent = box({50, 50, 50, 50}, red);
    transparent->addSubview(box({0, 0, 10, 10}, blue));
    transparent->setAlpha(0);
    window->addSubview(hidden);
    window->addSubview(transparent);

    PixelReader pixels = testing_support::render(window);
    // The whole window must read plain white: neither red parent nor the blue child inside it may
    // leave a mark.
    EXPECT_FALSE(pixels.hasInk({0, 0, 100, 100}, white));
}

TEST_F(RendererTest, GeometryPlacesViewsAsTheirCentreTransformAndBoundsSay) {
    struct Case {
        const char* name;
        ui::Transform transform;
        Rect size;
        std::optional<gfx::Point> inside;
        gfx::Point outside;
    } cases[] = {
        {"identity", ui::Transform::identity(), {0, 0, 20, 20}, gfx::Point{41, 41}, {38, 50}},
        {"scaled about the centre", ui::Transform::scale(2, 2), {0, 0, 20, 20}, gfx::Point{32, 32}, {28, 50}},
        {"translated", ui::Transform::translation(20, 0), {0, 0, 20, 20}, gfx::Point{75, 50}, {45, 50}},
        {"turned a quarter", ui::Transform{0, 1, -1, 0, 0, 0}, {0, 0, 40, 10}, gfx::Point{50, 33}, {33, 50}},
        {"collapsed", ui::Transform::scale(0, 1), {0, 0, 20, 20}, std::nullopt, {50, 50}},
    };
    // Each view is centred at (50,50). Unchanged, a 20-point square spans 40..60, so (41,41) is
    // red and (38,50) white; scaling by 2 about the centre makes it 30..70; translating by 20
    // moves it to 60..80, leaving 45 white; the quarter turn makes the 40-by-10 bar span x 45..55
    // and y 30..70, so (50,33) is red but (33,50) is white; scale 0 leaves no area.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window = std::make_shared<TestWindow>(Rect{0, 0, 100, 100});
        window->setBackgroundColor(white);
        auto view = box(c.size, red);
        view->setCenter({50, 50});
        view->setTransform(c.transform);
        window->addSubview(view);

        PixelReader pixels = testing_support::render(window);
        if (c.inside)
            EXPECT_TRUE(pixels.shows(*c.inside, red));
        else
            EXPECT_FALSE(pixels.hasInk({0, 0, 100, 100}, white));
        EXPECT_TRUE(pixels.shows(c.outside, white));
    }
}

TEST_F(RendererTest, AbsurdGeometryDrawsNothingOfItsOwnAndSpoilsNothingElse) {
    const double nan = std::nan(""), huge = 1e300;
    struct Case {
        const char* name;
        std::function<void(ui::View&)> change;
        bool shows; // whether the view itself still shows
    } cases[] = {
        {"centre not a number",
         [&](ui::View& v) {
             v.setCenter({nan, 10});
         },
         false},
        {"huge bounds",
         [&](ui::View& v) {
             v.setBounds({0, 0, huge, huge});
         },
         false},
        {"bounds origin not a number",
         [&](ui::View& v) {
             v.setBounds({nan, 0, 10, 10});
         },
         false},
        {"huge scale", [&](ui::View& v) { v.setTransform(ui::Transform::scale(huge, huge)); }, false},
        {"transform not a number",
         [&](ui::View& v) {
             v.setTransform({1, nan, 0, 1, 0, 0});
         },
         false},
        {"corner radius not a number", [&](ui::View& v) { v.layer().setCornerRadius(nan); }, true},
        {"huge border", [&](ui::View& v) { v.layer().setBorderWidth(huge); }, false},
        {"alpha not a number", [&](ui::View& v) { v.setAlpha(nan); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window = std::make_shared<TestWindow>(Rect{0, 0, 100, 100});
        window->setBackgroundColor(white);
        auto view = box({10, 10, 20, 20}, blue);
        auto label = std::make_shared<ui::Label>(Rect{0, 0, 20, 20});
        label->setText("表情");
        view->addSubview(label);
        // The change is made before the view joins the window; the red box added after it must
        // still draw at (70,70).
        c.change(*view);
        window->addSubview(view);
        window->addSubview(box({60, 60, 20, 20}, red)); // drawn after it
        // A renderer kept across frames, so the second displayIfNeeded below works from the first
        // frame's state.
        ui::Renderer renderer(window);
        renderer.displayIfNeeded();
        EXPECT_TRUE(PixelReader(renderer.image()).shows({70, 70}, red));
        // Only the case with a NaN corner radius expects the blue square to be drawn; every other
        // change leaves no blue anywhere.
        EXPECT_EQ(PixelReader(renderer.image()).count({0, 0, 100, 100}, blue) > 0, c.shows);

        // Damage from it is as harmless.
        window->subviews().back()->setBackgroundColor(green);
        view->setCenter({huge, nan});
        renderer.displayIfNeeded();
        EXPECT_TRUE(PixelReader(renderer.image()).shows({70, 70}, green));
    }
}

TEST_F(RendererTest, ABoundsOriginScrollsTheContentUnderAClippingView) {
    auto scroller = box({0, 0, 50, 50}, std::nullopt);
    scroller->setClipsToBounds(true);
    scroller->addSubview(box({0, 0, 20, 20}, red));
    scroller->addSubview(box({0, 60, 20, 20}, blue));
    // A bounds origin of (10,40) shifts the content by that much: the blue child at content (0,60)
    // lands at window x -10..10, y 20..40, so (15,25), content x 25, is past its 20-point width.
    // The red child lands at y -40..-20, above the view.
    scroller->setBounds({10, 40, 50, 50});
    window->addSubview(scroller);

    PixelReader pixels = testing_support::render(window);
    EXPECT_TRUE(pixels.shows({5, 25}, blue)); // content y 65 shows at 25
    EXPECT_TRUE(pixels.shows({15, 25}, white));
    EXPECT_FALSE(pixels.hasInk({0, 0, 50, 19.5}, white)); // the red row scrolled out
    EXPECT_FALSE(pixels.hasInk({50, 0, 50, 100}, white)); // nothing spills out of the view
}

TEST_F(RendererTest, TheBorderIsDrawnInsideTheBoundsOverTheSubviews) {
    auto framed = box({20, 20, 40, 40}, red);
    framed->layer().setBorderWidth(4);
    framed->layer().setBorderColor(green);
    framed->addSubview(box({0, 0, 40, 40}, blue));
    window->addSubview(framed);

    PixelReader pixels = testing_support::render(window);
    // The frame spans 20..60 and a 4-point border covers 20..24 and 56..60, inside the bounds;
    // (21,40) and (58.5,40) read green although the blue child fills the square, so the border is
    // painted over it. (19,40) lies outside the frame.
    EXPECT_TRUE(pixels.shows({21, 40}, green));
    EXPECT_TRUE(pixels.shows({58.5, 40}, green));
    EXPECT_TRUE(pixels.shows({30, 40}, blue));
    EXPECT_TRUE(pixels.shows({19, 40}, white));
}

TEST_F(RendererTest, AFadeShowsItsPresentationValueWhileTheModelIsAlreadyThere) {
    auto view = box({0, 0, 100, 100}, red);
    window->addSubview(view);
    ui::Renderer renderer(window);
    renderer.displayIfNeeded();

    // Fades alpha from 1 to 0 linearly over one second; the model value changes at once, while the
    // drawn value follows the clock.
    ui::View::animate(1.0, 0, ui::AnimationOptions::CurveLinear, [&] { view->setAlpha(0); });
    EXPECT_EQ(view->alpha(), 0);
    renderer.displayIfNeeded();
    // No time has passed, so the drawn alpha is still 1.
    EXPECT_TRUE(PixelReader(renderer.image()).shows({50, 50}, red));

    advance(0.5);
    ASSERT_TRUE(renderer.needsDisplay());
    renderer.displayIfNeeded();
    // Half a second in, alpha is 0.5: half red over white is (1, 0.5, 0.5).
    EXPECT_TRUE(PixelReader(renderer.image()).shows({50, 50}, Color::rgba(1, 0.5, 0.5)));

    // 1.1 seconds in total is past the one-second duration, so the view is drawn fully
    // transparent.
    advance(0.6);
    renderer.displayIfNeeded();
    EXPECT_TRUE(PixelReader(renderer.image()).shows({50, 50}, white));
}

TEST_F(RendererTest, AFrameWithNothingChangedDrawsNothing) {
    auto a = std::make_shared<CountingView>(Rect{10, 10, 20, 20});
    auto label = std::make_shared<ui::Label>(Rect{40, 40, 50, 20});
    label->setText("表情");
    window->addSubview(a);
    window->addSubview(label);
    ui::Renderer renderer(window);
    EXPECT_TRUE(renderer.needsDisplay());
    // A new renderer needs a first frame; displayIfNeeded answers whether it drew anything.
    EXPECT_TRUE(renderer.displayIfNeeded());
    EXPECT_EQ(a->draws, 1);

    // Setting what is already there is no change either.
    a->setFrame({10, 10, 20, 20});
    a->setBackgroundColor(std::nullopt);
    a->setAlpha(1);
    label->setText("表情");
    label->setTextColor(Color::black());
    window->addSubview(label); // already on top
    // Running the clock gives a turn in which any damage from the sets above would be reported.
    advance(1);

    EXPECT_FALSE(renderer.needsDisplay());
    EXPECT_FALSE(renderer.displayIfNeeded());
    EXPECT_EQ(a->draws, 1);
}

TEST_F(RendererTest, EachChangeDamagesWhatItChangesAndNoMore) {
    struct Case {
        const char* name;
        std::function<void(ui::View& a, ui::View& hiddenParent, ui::Label& label)> change;
        Rect damage;
    } cases[] = {
        {"background colour",
         [](ui::View& a, ui::View&, ui::Label&) { a.setBackgroundColor(blue); },
         {10, 10, 20, 20}},
        {"a move damages where it was and where it is",
         [](ui::View& a, ui::View&, ui::Label&) {
             // The centre moves from (20,20) to (60,20): the old view spans x 10..30 with its
             // child at 30..50, the new one 50..70 with its child at 70..90, all within y 10..40,
             // giving {10,10,80,30}.
             a.setCenter({60, 20});
         },
         {10, 10, 80, 30}},
        {"the subview sticking out moves with it",
         [](ui::View& a, ui::View&, ui::Label&) {
             // The new view spans y 50..70 and its child y 60..80; with the old subtree this
             // covers x 10..50, y 10..80.
             a.setCenter({20, 60});
         },
         {10, 10, 40, 70}},
        {"removal", [](ui::View& a, ui::View&, ui::Label&) { a.removeFromSuperview(); }, {10, 10, 40, 30}},
        {"a bounds origin scrolls what the view clips",
         [](ui::View& a, ui::View&, ui::Label&) {
             a.setClipsToBounds(true);
             // With clipping on, the child outside the view's bounds stops showing, so its old
             // area is damaged as well as the view's own square.
             a.setBounds({0, 5, 20, 20});
         },
         {10, 10, 40, 30}},
        {"inside a hidden view",
         [](ui::View&, ui::View& hidden, ui::Label&) { hidden.subviews().front()->setBackgroundColor(blue); },
         {}},
        {"a label's text",
         [](ui::View&, ui::View&, ui::Label& label) { label.setText("复制"); },
         {40, 70, 50, 20}},
        {"a corner radius",
         [](ui::View& a, ui::View&, ui::Label&) { a.layer().setCornerRadius(4); },
         {10, 10, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window = std::make_shared<TestWindow>(Rect{0, 0, 100, 100});
        window->setBackgroundColor(white);
        auto a = box({10, 10, 20, 20}, red);
        // In window coordinates this child spans (30,20)..(50,40), so the view's whole subtree
        // covers {10,10,40,30}, which removal and the clipping scroll both damage.
        a->addSubview(box({20, 10, 20, 20}, green)); // sticks out to the right
        auto hiddenParent = box({60, 60, 10, 10}, red);
        hiddenParent->addSubview(box({0, 0, 5, 5}, green));
        hiddenParent->setHidden(true);
        auto label = std::make_shared<ui::Label>(Rect{40, 70, 50, 20});
        label->setText("表情");
        window->addSubview(a);
        window->addSubview(hiddenParent);
        window->addSubview(label);
        ui::Renderer renderer(window);
        renderer.displayIfNeeded();

        // A background colour or corner radius damages only the view's own square, not its child.
        c.change(*a, *hiddenParent, *label);
        // damagedRects is read before drawing and lastDisplayedRects after, and both must cover
        // the same area; displayIfNeeded draws only when that area is not empty, which the
        // hidden-parent case tests.
        EXPECT_EQ(unionOf(renderer.damagedRects()), c.damage);
        EXPECT_EQ(renderer.displayIfNeeded(), !c.damage.isEmpty());
        EXPECT_EQ(unionOf(renderer.lastDisplayedRects()), c.damage);
    }
}

TEST_F(RendererTest, OnlyTheDamagedRegionIsDrawnAgainAndItShowsTheChange) {
    auto a = std::make_shared<CountingView>(Rect{10, 10, 20, 20});
    auto b = std::make_shared<CountingView>(Rect{60, 60, 20, 20});
    a->setBackgroundColor(red);
    b->setBackgroundColor(red);
    window->addSubview(a);
    window->addSubview(b);
    ui::Renderer renderer(window);
    renderer.displayIfNeeded();

    // The move damages x 10..70, y 10..30, while b spans y 60..80, so b's draw count stays at one.
    a->setCenter({60, 20});
    ASSERT_TRUE(renderer.displayIfNeeded());
    EXPECT_EQ(a->draws, 2);
    EXPECT_EQ(b->draws, 1); // outside the damage: not drawn again

    PixelReader pixels(renderer.image());
    EXPECT_TRUE(pixels.shows({20, 20}, white)); // where it was
    EXPECT_TRUE(pixels.shows({60, 20}, red));   // where it is
    EXPECT_TRUE(pixels.shows({70, 70}, red));   // kept from the first frame
}

TEST_F(RendererTest, ANewWindowSizeOrScaleRedrawsEverything) {
    window->addSubview(box({10, 10, 20, 20}, red));
    ui::Renderer renderer(window);
    renderer.displayIfNeeded();
    // At the default scale of 2, 100 points make 200 pixels; at scale 3 they make 300, and a
    // 50-point width makes 150.
    ASSERT_EQ(renderer.image()->pixelWidth(), 200);

    ui::Screen::main().setScale(3);
    EXPECT_TRUE(renderer.displayIfNeeded());
    EXPECT_EQ(renderer.image()->pixelWidth(), 300);
    EXPECT_TRUE(PixelReader(renderer.image()).shows({20, 20}, red));

    window->setBounds({0, 0, 50, 100});
    EXPECT_TRUE(renderer.displayIfNeeded());
    EXPECT_EQ(renderer.image()->pixelWidth(), 150);

    // A window too large to keep pixels for is not drawn; back to a sane size, it is again.
    window->setBounds({0, 0, 1e7, 100});
    EXPECT_FALSE(renderer.displayIfNeeded());
    EXPECT_EQ(renderer.image(), nullptr);
    window->setBounds({0, 0, 100, 100});
    EXPECT_TRUE(renderer.displayIfNeeded());
    EXPECT_TRUE(PixelReader(renderer.image()).shows({20, 20}, red));
}

TEST_F(RendererTest, OnceItsPixelsAreAskedForAWindowIsDrawnEachTurnAfterTheLayoutPass) {
    auto shown = std::make_shared<ui::Window>(Rect{0, 0, 100, 100});
    shown->setBackgroundColor(white);
    auto view = std::make_shared<LaidOutView>(Rect{0, 0, 40, 40});
    shown->addSubview(view);
    advance(0);
    EXPECT_TRUE(shown->needsDisplay()); // nothing has drawn it yet
    // This call asks for the pixels; the 40-point view was laid out blue.
    shown->displayIfNeeded();
    EXPECT_TRUE(PixelReader(shown->renderer().image()).shows({20, 20}, blue));

    // One turn: the layout pass recolours the view, the display phase draws that.
    view->setFrame({0, 0, 80, 40});
    advance(0);
    // The turn's display phase already drew after layout, so nothing is left pending and the
    // widened view reads red.
    EXPECT_FALSE(shown->needsDisplay());
    EXPECT_TRUE(PixelReader(shown->renderer().image()).shows({60, 20}, red));

    // Each frame of an animation is drawn as it comes.
    ui::View::animate(1.0, 0, ui::AnimationOptions::CurveLinear, [&] { view->setAlpha(0); });
    advance(0.5);
    EXPECT_FALSE(shown->needsDisplay());
    // Drawn during advance with no display call: half red over white at alpha 0.5.
    EXPECT_TRUE(PixelReader(shown->renderer().image()).shows({60, 20}, Color::rgba(1, 0.5, 0.5)));
    advance(1);
    EXPECT_TRUE(PixelReader(shown->renderer().image()).shows({60, 20}, white));
    EXPECT_FALSE(shown->displayIfNeeded()); // nothing left to draw
}
