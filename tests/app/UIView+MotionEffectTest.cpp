/*
 * Tests the helpers that put a default tilt on a view and take it off again. Each apply call adds
 * a group of two interpolating effects that move the view's centre by up to 15 points along each
 * axis. Remove is checked on a view with no effects and on one holding both its own effect and a
 * default group.
 */
#include "app/UIView+MotionEffect.h"
#include "platform/ui/InterpolatingMotionEffect.h"
#include "platform/ui/MotionEffectGroup.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>
#include <memory>

using ui::InterpolatingMotionEffect;
using Type = InterpolatingMotionEffect::Type;

TEST(UIViewMotionEffectTest, EachCallAddsAGroupTiltingTheCentre15PointsBothWays) {
    auto view = std::make_shared<ui::View>();
    UIView_MotionEffect::applyDefaultMotionEffects(*view);
    // A second call adds a second group rather than keeping one, and the two groups are distinct
    // objects.
    UIView_MotionEffect::applyDefaultMotionEffects(*view);
    ASSERT_EQ(view->motionEffects().size(), 2u);
    EXPECT_NE(view->motionEffects()[0], view->motionEffects()[1]);

    auto group = std::dynamic_pointer_cast<ui::MotionEffectGroup>(view->motionEffects()[0]);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->motionEffects().size(), 2u);
    struct Expected {
        const char* keyPath;
        Type type;
    };
    // The first effect in the group drives center.x with horizontal tilt, and the second drives
    // center.y with vertical tilt.
    const Expected expected[] = {{"center.x", Type::TiltAlongHorizontalAxis},
                                 {"center.y", Type::TiltAlongVerticalAxis}};
    for (std::size_t i = 0; i < 2; ++i) {
        auto effect = std::dynamic_pointer_cast<InterpolatingMotionEffect>(group->motionEffects()[i]);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->keyPath(), expected[i].keyPath);
        EXPECT_EQ(effect->type(), expected[i].type);
        EXPECT_EQ(effect->minimumRelativeValue(), -15.0);
        EXPECT_EQ(effect->maximumRelativeValue(), 15.0);
    }
}

// Removing from a view with no effects leaves it empty; removing also takes away the unrelated
// "alpha" effect added before the default group.
TEST(UIViewMotionEffectTest, RemovingTakesEveryEffectAwayIncludingOthersAndIsHarmlessWithNone) {
    auto view = std::make_shared<ui::View>();
    UIView_MotionEffect::removeDefaultMotionEffects(*view);
    EXPECT_TRUE(view->motionEffects().empty());

    view->addMotionEffect(std::make_shared<InterpolatingMotionEffect>("alpha", Type::TiltAlongVerticalAxis));
    UIView_MotionEffect::applyDefaultMotionEffects(*view);
    UIView_MotionEffect::removeDefaultMotionEffects(*view);
    EXPECT_TRUE(view->motionEffects().empty());
}
