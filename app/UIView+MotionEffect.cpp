/*
 * Builds the tilt as one group of two interpolating effects, one per axis, and attaches it to the
 * view; removal drops every effect the view lists, not only the ones added here.
 */
#include "app/UIView+MotionEffect.h"
#include "platform/ui/InterpolatingMotionEffect.h"
#include "platform/ui/MotionEffectGroup.h"
#include "platform/ui/View.h"

namespace UIView_MotionEffect {

namespace {

constexpr double tiltRange = 15.0;

std::shared_ptr<ui::InterpolatingMotionEffect> tilt(const char* keyPath,
                                                    ui::InterpolatingMotionEffect::Type type) {
    auto effect = std::make_shared<ui::InterpolatingMotionEffect>(keyPath, type);
    // The offset runs from -15 to +15 points, so the centre moves at most 15 points either way on
    // each axis.
    effect->setMinimumRelativeValue(-tiltRange);
    effect->setMaximumRelativeValue(tiltRange);
    return effect;
}

} // namespace

void applyDefaultMotionEffects(ui::View& view) {
    using Type = ui::InterpolatingMotionEffect::Type;
    auto group = std::make_shared<ui::MotionEffectGroup>();
    group->setMotionEffects(
        {tilt("center.x", Type::TiltAlongHorizontalAxis), tilt("center.y", Type::TiltAlongVerticalAxis)});
    view.addMotionEffect(group);
}

void removeDefaultMotionEffects(ui::View& view) {
    // `auto` makes a local copy of the list, so removing effects inside the loop does not change
    // the sequence being walked.
    auto effects = view.motionEffects();
    for (auto& effect : effects)
        view.removeMotionEffect(*effect);
}

} // namespace UIView_MotionEffect
