/*
 * Combines motion effects into one: for a viewer offset the group returns every member's key paths
 * and values, concatenated in member order, with null members dropped and the group itself
 * skipped.
 */
#pragma once

#include "platform/ui/MotionEffect.h"

#include <memory>
#include <vector>

namespace ui {

// Several motion effects applied together, in order.
class MotionEffectGroup : public MotionEffect {
public:
    const std::vector<std::shared_ptr<MotionEffect>>& motionEffects() const { return m_effects; }
    void setMotionEffects(std::vector<std::shared_ptr<MotionEffect>> effects);

    KeyPathValues keyPathsAndRelativeValuesForViewerOffset(gfx::Point viewerOffset) const override;

private:
    std::vector<std::shared_ptr<MotionEffect>> m_effects;
};

} // namespace ui
