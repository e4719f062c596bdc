#include "platform/ui/MotionEffectGroup.h"

#include <algorithm>

namespace ui {

void MotionEffectGroup::setMotionEffects(std::vector<std::shared_ptr<MotionEffect>> effects) {
    std::erase(effects, nullptr);
    m_effects = std::move(effects);
}

MotionEffect::KeyPathValues
MotionEffectGroup::keyPathsAndRelativeValuesForViewerOffset(gfx::Point offset) const {
    KeyPathValues values;
    for (auto& effect : m_effects) {
        // A group inside itself would recurse for ever; such a member is skipped.
        if (effect.get() == this)
            continue;
        auto more = effect->keyPathsAndRelativeValuesForViewerOffset(offset);
        values.insert(values.end(), more.begin(), more.end());
    }
    return values;
}

} // namespace ui
