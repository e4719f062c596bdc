#pragma once

#include "platform/ui/PanGestureRecognizer.h"

namespace ui {

// A pan (see PanGestureRecognizer) that comes down near the left edge of its view and moves
// right: it begins once the finger has moved more than the hysteresis to the right, and further
// right than up or down. A touch that starts away from the edge, or moves left or mostly
// vertically first, is not this gesture.
class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {
public:
    // How close to the left edge the finger must come down, in points.
    static constexpr double edgeWidth = 20;

    void touchesBegan(const Touch& touch) override;

protected:
    Movement judgeMovement(gfx::Point translation) const override;
};

} // namespace ui
