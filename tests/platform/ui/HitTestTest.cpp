/*
 * Checks how a window's hitTest picks the view under a point. A table of cases each builds a fresh
 * Scene, changes one thing and compares the hit against the expected view. Views are skipped when
 * they are hidden, faint, closed to interaction or animating, and so are views outside their
 * superview's bounds. Other tests check that an animated view takes touches again once its
 * animation ends, and that a widened pointInside works with points converted through subview
 * frames and bounds origins. HitTestTest inherits Scene, so single tests share one hierarchy.
 */
#include "platform/ui/Animator.h"
#include "platform/ui/View.h"
#include "tests/fixtures/ui/TestWindow.h"
#include "tests/fixtures/ui/UITestEnvironment.h"

#include <functional>
#include <gtest/gtest.h>

using gfx::Point;
using gfx::Rect;
using ui::AnimationOptions;
using ui::View;

namespace {

// A view whose touchable area reaches 20 points beyond its bounds.
class GenerousView : public View {
public:
    using View::View;
    // A negative inset grows the area. A 20 x 20 view takes points from -20 to 40 in its own
    // coordinates.
    bool pointInside(Point p) const override { return bounds().insetBy(-20, -20).contains(p); }
};

} // namespace

// A window holding a container with a target view and a view that sticks out of the container.
struct Scene {
    Scene() {
        window->addSubview(container);
        container->addSubview(target);
        container->addSubview(overhang);
    }

    std::shared_ptr<testing_support::TestWindow> window = testing_support::TestWindow::make();
    std::shared_ptr<View> container = std::make_shared<View>(Rect{0, 0, 200, 200});
    // In window coordinates this covers 50 to 150 on each axis, so (100, 100) falls in it.
    std::shared_ptr<View> target = std::make_shared<View>(Rect{50, 50, 100, 100});
    // Sticks out of the container on the right: x 180...260.
    std::shared_ptr<View> overhang = std::make_shared<View>(Rect{180, 0, 80, 40});
};

// Bases are built in listed order, so the test environment exists before Scene creates any views.
class HitTestTest : public testing_support::UITestEnvironment, protected Scene {};

TEST_F(HitTestTest, SkipsViewsThatTakeNoTouches) {
    // The order matches the `expected` array built for each case, which this enum indexes.
    enum Hit { Target, Container, Window, Overhang };
    struct Case {
        const char* name;
        std::function<void(Scene&)> setUp;
        Point point;
        Hit expected;
    };
    const Case cases[] = {
        {"plain", [](Scene&) {}, {100, 100}, Target},
        {"hidden", [](Scene& t) { t.target->setHidden(true); }, {100, 100}, Container},
        {"nearly transparent", [](Scene& t) { t.target->setAlpha(0.005); }, {100, 100}, Container},
        {"faint but visible", [](Scene& t) { t.target->setAlpha(0.01); }, {100, 100}, Target},
        {"interaction off",
         [](Scene& t) { t.target->setUserInteractionEnabled(false); },
         {100, 100},
         Container},
        {"container interaction off",
         [](Scene& t) { t.container->setUserInteractionEnabled(false); },
         {100, 100},
         Window},
        {"animating",
         [](Scene& t) { View::animate(0.3, [&] { t.target->setAlpha(0.5); }); },
         {100, 100},
         Container},
        {"animating with user interaction",
         [](Scene& t) {
             // AllowUserInteraction keeps the animating target hittable, unlike the plain
             // animation in the case above.
             View::animate(0.3, 0, AnimationOptions::AllowUserInteraction, [&] { t.target->setAlpha(0.5); });
         },
         {100, 100},
         Target},
        {"animating container",
         [](Scene& t) { View::animate(0.3, [&] {
                            // Only the container animates, yet the hit falls through to the
                            // window: an animating view hides its whole subtree from hit testing.
                            t.container->setCenter({100, 101});
                        }); },
         {100, 100},
         Window},
        {"overhang inside the container", [](Scene&) {}, {190, 10}, Overhang},
        {"overhang outside the container", [](Scene&) {}, {220, 10}, Window},
        {"overhang outside a clipping container",
         [](Scene& t) { t.container->setClipsToBounds(true); },
         {220, 10},
         Window},
        {"top subview first",
         [](Scene& t) {
             // Placed over the target. Overhang was added after target, so it is on top and is
             // tried first.
             t.overhang->setFrame({60, 60, 20, 20});
         },
         {70, 70},
         Overhang},
        {"outside the window", [](Scene&) {}, {-1, 10}, Window},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears animations left by earlier cases, which would otherwise make later views count as
        // animating.
        ui::Animator::main().reset();
        Scene fresh;
        c.setUp(fresh);
        const std::shared_ptr<View> expected[] = {fresh.target, fresh.container, fresh.window,
                                                  fresh.overhang};
        auto hit = fresh.window->hitTest(c.point);
        // Points outside the window hit nothing at all, whatever the table says.
        if (c.point.x < 0)
            EXPECT_EQ(hit, nullptr);
        else
            EXPECT_EQ(hit, expected[c.expected]);
    }
}

TEST_F(HitTestTest, AnAnimatedViewTakesTouchesAgainOnceTheAnimationEnds) {
    // A 0.1 delay followed by 0.3 of animation ends at 0.4, so the view is skipped at 0.39 and hit
    // again at 0.41.
    View::animate(0.3, 0.1, AnimationOptions::None, [&] { target->setAlpha(0.5); });
    EXPECT_EQ(window->hitTest({100, 100}), container); // during the delay too
    advance(0.39);
    EXPECT_EQ(window->hitTest({100, 100}), container);
    advance(0.02);
    EXPECT_EQ(window->hitTest({100, 100}), target);
}

TEST_F(HitTestTest, PointInsideCanBeWidenedAndPointsAreConvertedIntoEachSubview) {
    // In the window it covers 60 to 80 and, widened, 40 to 100. So 55 and 95 hit it, and 105 falls
    // back to target.
    auto generous = std::make_shared<GenerousView>(Rect{10, 10, 20, 20});
    target->addSubview(generous); // at 60...80 in the window
    EXPECT_EQ(window->hitTest({55, 55}), generous);
    EXPECT_EQ(window->hitTest({95, 95}), generous);
    EXPECT_EQ(window->hitTest({105, 105}), target);

    // Generous now sits at 100 to 120 in the window, widened to 80 to 140. So 135 hits it, while
    // 55 stays in target.
    target->setBounds({-40, -40, 100, 100}); // content moves 40 points right and down
    EXPECT_EQ(window->hitTest({135, 135}), generous);
    EXPECT_EQ(window->hitTest({55, 55}), target);
}
