/*
 * Narrows the pan to rightward swipes that start at the view's left edge: a touch landing more
 * than edgeWidth points from x = 0 in the view's coordinates fails at once, and later movement is
 * judged against the hysteresis until it commits rightward, or goes left or vertical and fails.
 */
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"

#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

#include <cmath>

namespace ui {

void ScreenEdgePanGestureRecognizer::touchesBegan(const Touch& touch) {
    PanGestureRecognizer::touchesBegan(touch);
    auto view = this->view();
    if (touch.locationInView(view.get()).x > edgeWidth)
        setState(State::Failed);
}

PanGestureRecognizer::Movement ScreenEdgePanGestureRecognizer::judgeMovement(gfx::Point translation) const {
    if (translation.x > hysteresis && translation.x > std::abs(translation.y))
        return Movement::Begins;
    if (translation.x < -hysteresis || std::abs(translation.y) > hysteresis)
        return Movement::Fails;
    return Movement::Undecided;
}

} // namespace ui
