/*
 * Checks motion effects: an interpolating effect maps one axis of a viewer offset onto its own key
 * path between a minimum and a maximum. A group merges its members' key paths. A view keeps its
 * effects in order and compares them by identity.
 */
#include "platform/ui/InterpolatingMotionEffect.h"
#include "platform/ui/MotionEffectGroup.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

using ui::InterpolatingMotionEffect;
using Type = InterpolatingMotionEffect::Type;
using Values = ui::MotionEffect::KeyPathValues;

TEST(MotionEffectTest, InterpolatingEffectsFollowTheirAxisBetweenTheirBounds) {
    auto horizontal = std::make_shared<InterpolatingMotionEffect>("center.x", Type::TiltAlongHorizontalAxis);
    horizontal->setMinimumRelativeValue(-15);
    horizontal->setMaximumRelativeValue(15);
    auto vertical = std::make_shared<InterpolatingMotionEffect>("center.y", Type::TiltAlongVerticalAxis);
    vertical->setMinimumRelativeValue(-10);
    vertical->setMaximumRelativeValue(30);

    // Offsets run from -1 to 1, with -1 giving the minimum and 1 the maximum. So 0.5 gives -15 +
    // 0.75 × 30 = 7.5, and 9 is held at the maximum, 15.
    EXPECT_EQ(horizontal->keyPathsAndRelativeValuesForViewerOffset({-1, 1}), (Values{{"center.x", -15}}));
    EXPECT_EQ(horizontal->keyPathsAndRelativeValuesForViewerOffset({0.5, -1}), (Values{{"center.x", 7.5}}));
    EXPECT_EQ(horizontal->keyPathsAndRelativeValuesForViewerOffset({9, 0}), (Values{{"center.x", 15}}));
    // An offset of 0 gives the middle of the bounds, -10 + 0.5 × 40 = 10, which need not be zero.
    EXPECT_EQ(vertical->keyPathsAndRelativeValuesForViewerOffset({1, 0}), (Values{{"center.y", 10}}));

    ui::MotionEffectGroup group;
    group.setMotionEffects({horizontal, nullptr, vertical});
    EXPECT_EQ(group.motionEffects().size(), 2u);
    EXPECT_EQ(group.keyPathsAndRelativeValuesForViewerOffset({1, -1}),
              (Values{{"center.x", 15}, {"center.y", -10}}));
}

TEST(MotionEffectTest, ViewsKeepTheirEffectsInOrderAndRemoveThemByIdentity) {
    auto view = std::make_shared<ui::View>();
    auto first = std::make_shared<ui::MotionEffectGroup>();
    auto second = std::make_shared<ui::MotionEffectGroup>();
    view->addMotionEffect(first);
    view->addMotionEffect(second);
    view->addMotionEffect(first); // already there
    view->addMotionEffect(nullptr);
    // The repeated add and the null are both ignored, and the first add keeps its place.
    EXPECT_EQ(view->motionEffects(), (std::vector<std::shared_ptr<ui::MotionEffect>>{first, second}));

    ui::MotionEffectGroup stranger;
    // Removing an effect the view never had leaves its list unchanged.
    view->removeMotionEffect(stranger);
    view->removeMotionEffect(*first);
    EXPECT_EQ(view->motionEffects(), (std::vector<std::shared_ptr<ui::MotionEffect>>{second}));
}
