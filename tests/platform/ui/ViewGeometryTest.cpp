/*
 * Checks View geometry. The frame comes from the centre, the bounds size and a transform applied
 * around the centre, while the bounds origin only shifts content. Points and rectangles convert
 * between views by adding each frame offset, taking off the superview's bounds origin and applying
 * the transform, and convert back by the inverse. A view scaled to zero must still give finite
 * numbers and must not be hit.
 */
#include "platform/ui/View.h"
#include "tests/fixtures/ui/UITestEnvironment.h"

#include <cmath>
#include <gtest/gtest.h>

using gfx::Point;
using gfx::Rect;
using ui::Transform;
using ui::View;

namespace {

// Compares within 1e-9, since conversions through transforms and their inverses are
// floating-point.
void expectPoint(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

} // namespace

class ViewGeometryTest : public testing_support::UITestEnvironment {};

TEST_F(ViewGeometryTest, FrameIsDerivedFromCenterBoundsAndTransform) {
    View view(Rect{10, 20, 100, 50});
    EXPECT_EQ(view.center(), (Point{60, 45}));
    EXPECT_EQ(view.bounds(), (Rect{0, 0, 100, 50}));

    view.setCenter({100, 100});
    // Frame origin is the centre minus half the bounds size: 100 - 100/2 = 50 and 100 - 50/2 = 75.
    EXPECT_EQ(view.frame(), (Rect{50, 75, 100, 50}));
    view.setBounds({5, 5, 40, 20}); // origin scrolls the content; the centre stays
    EXPECT_EQ(view.frame(), (Rect{80, 90, 40, 20}));

    view.setTransform(Transform::scale(2, 3));
    // The scale works around the centre, so 40 by 20 becomes 80 by 60, placed at 100 - 40 = 60 and
    // 100 - 30 = 70.
    EXPECT_EQ(view.frame(), (Rect{60, 70, 80, 60}));
    EXPECT_EQ(view.bounds().size, (gfx::Size{40, 20}));
    view.setTransform(Transform::translation(5, -5));
    EXPECT_EQ(view.frame(), (Rect{85, 85, 40, 20}));

    view.setTransform(Transform::identity());
    view.setFrame({0, 0, 30, 30});
    EXPECT_EQ(view.center(), (Point{15, 15}));
    EXPECT_EQ(view.bounds(), (Rect{5, 5, 30, 30})); // the bounds' origin is kept
}

TEST_F(ViewGeometryTest, PointsConvertThroughOffsetsBoundsOriginsAndTransforms) {
    auto root = std::make_shared<View>(Rect{0, 0, 400, 400});
    auto outer = std::make_shared<View>(Rect{50, 60, 200, 200});
    auto inner = std::make_shared<View>(Rect{10, 20, 100, 100});
    root->addSubview(outer);
    outer->addSubview(inner);

    expectPoint(inner->convertPointToView({0, 0}, nullptr), {60, 80});
    expectPoint(inner->convertPointToView({5, 5}, outer.get()), {15, 25});
    expectPoint(outer->convertPointToView({15, 25}, inner.get()), {5, 5});
    expectPoint(inner->convertPointFromView({60, 80}, nullptr), {0, 0});

    outer->setBounds({30, 40, 200, 200}); // outer shows its content moved up-left
    // Inner's origin (10, 20) in outer's content, minus outer's bounds origin (30, 40), plus
    // outer's frame origin (50, 60), gives (30, 40).
    expectPoint(inner->convertPointToView({0, 0}, nullptr), {30, 40});

    inner->setTransform(Transform::scale(2, 2)); // around inner's centre (60, 70) in outer
    Point corner = inner->convertPointToView({0, 0}, outer.get());
    // The corner lies 50 left of and above the centre (60, 70); doubled, that distance is 100, so
    // the corner lands at (-40, -30).
    expectPoint(corner, {-40, -30});
    expectPoint(inner->convertPointFromView(corner, outer.get()), {0, 0});

    Rect r = inner->convertRectToView({0, 0, 10, 10}, outer.get());
    EXPECT_NEAR(r.x(), -40, 1e-9);
    EXPECT_NEAR(r.width(), 20, 1e-9);
    Rect back = inner->convertRectFromView(r, outer.get());
    EXPECT_NEAR(back.width(), 10, 1e-9);
}

TEST_F(ViewGeometryTest, ACollapsedViewConvertsToFiniteValuesAndTakesNoTouches) {
    auto root = std::make_shared<View>(Rect{0, 0, 100, 100});
    auto flat = std::make_shared<View>(Rect{10, 10, 20, 20});
    root->addSubview(flat);
    flat->setTransform(Transform::scale(0, 0));
    Point p = flat->convertPointFromView({50, 50}, root.get());
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_EQ(root->hitTest({20, 20}), root);
}
