#pragma once

#include "platform/gfx/Geometry.h"

#include <string>
#include <utility>
#include <vector>

namespace ui {

// Something that moves a view as the viewer tilts the device (parallax). Given how far the
// viewer's line of sight is off centre (each axis from -1 to 1), an effect answers the key paths
// of the view to offset and by how much.
class MotionEffect {
public:
    using KeyPathValues = std::vector<std::pair<std::string, double>>;

    MotionEffect() = default;
    virtual ~MotionEffect() = default;
    MotionEffect(const MotionEffect&) = delete;
    MotionEffect& operator=(const MotionEffect&) = delete;

    virtual KeyPathValues keyPathsAndRelativeValuesForViewerOffset(gfx::Point viewerOffset) const = 0;
};

} // namespace ui
