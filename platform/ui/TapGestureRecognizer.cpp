/*
 * Records where the finger came down, fails once it wanders more than allowableMovement from
 * there, and ends, recognised, if it lifts while the gesture is still possible.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include "platform/ui/Touch.h"

#include <cmath>

namespace ui {

void TapGestureRecognizer::touchesBegan(const Touch& touch) {
    GestureRecognizer::touchesBegan(touch);
    m_start = touch.locationInView(nullptr);
}

void TapGestureRecognizer::touchesMoved(const Touch& touch) {
    GestureRecognizer::touchesMoved(touch);
    gfx::Point now = touch.locationInView(nullptr);
    // The distance is measured in a straight line: 6 right and 8 down is exactly 10, which is
    // still a tap.
    if (state() == State::Possible && std::hypot(now.x - m_start.x, now.y - m_start.y) > allowableMovement)
        setState(State::Failed);
}

void TapGestureRecognizer::touchesEnded(const Touch& touch) {
    GestureRecognizer::touchesEnded(touch);
    if (state() == State::Possible)
        setState(State::Ended);
}

} // namespace ui
