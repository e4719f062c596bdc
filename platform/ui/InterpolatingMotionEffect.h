#pragma once

#include "platform/ui/MotionEffect.h"

#include <string>

namespace ui {

// Offsets one key path of a view ("center.x", say) linearly between a minimum and a maximum
// relative value as the viewer's offset on one axis goes from -1 to 1.
class InterpolatingMotionEffect : public MotionEffect {
public:
    enum class Type { TiltAlongHorizontalAxis, TiltAlongVerticalAxis };

    InterpolatingMotionEffect(std::string keyPath, Type type);

    const std::string& keyPath() const { return m_keyPath; }
    Type type() const { return m_type; }
    double minimumRelativeValue() const { return m_minimum; }
    void setMinimumRelativeValue(double value) { m_minimum = value; }
    double maximumRelativeValue() const { return m_maximum; }
    void setMaximumRelativeValue(double value) { m_maximum = value; }

    KeyPathValues keyPathsAndRelativeValuesForViewerOffset(gfx::Point viewerOffset) const override;

private:
    std::string m_keyPath;
    Type m_type;
    double m_minimum = 0;
    double m_maximum = 0;
};

} // namespace ui
