/*
 * Maps the viewer's offset on one axis to one key path's value.
 */
#include "platform/ui/InterpolatingMotionEffect.h"

#include <algorithm>
#include <utility>

namespace ui {

InterpolatingMotionEffect::InterpolatingMotionEffect(std::string keyPath, Type type)
    : m_keyPath(std::move(keyPath)), m_type(type) {}

MotionEffect::KeyPathValues
InterpolatingMotionEffect::keyPathsAndRelativeValuesForViewerOffset(gfx::Point offset) const {
    double along = m_type == Type::TiltAlongHorizontalAxis ? offset.x : offset.y;
    // Offsets past ±1 are clamped. Examples: -1 gives the minimum, 0 the midpoint, and 0.5 three
    // quarters of the way to the maximum.
    double fraction = (std::clamp(along, -1.0, 1.0) + 1) / 2;
    return {{m_keyPath, m_minimum + (m_maximum - m_minimum) * fraction}};
}

} // namespace ui
