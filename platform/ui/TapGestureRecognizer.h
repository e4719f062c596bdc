#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Recognises a single tap with one finger: down and up without moving far.
class TapGestureRecognizer : public GestureRecognizer {
public:
    // How far the finger may wander before the touch is no longer a tap, in points.
    static constexpr double allowableMovement = 10;

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;

private:
    gfx::Point m_start;
};

} // namespace ui
