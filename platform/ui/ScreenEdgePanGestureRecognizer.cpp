#include "platform/ui/ScreenEdgePanGestureRecognizer.h"

#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

#include <cmath>

namespace ui {

gfx::Point ScreenEdgePanGestureRecognizer::translationInView(const View* view) const {
    gfx::Point now = locationInView(view);
    gfx::Point start = view ? view->convertPointFromView(m_start, nullptr) : m_start;
    return {now.x - start.x, now.y - start.y};
}

void ScreenEdgePanGestureRecognizer::touchesBegan(const Touch& touch) {
    GestureRecognizer::touchesBegan(touch);
    m_start = touch.locationInView(nullptr);
    auto view = this->view();
    double x = view ? touch.locationInView(view.get()).x : m_start.x;
    if (x > edgeWidth)
        setState(State::Failed);
}

void ScreenEdgePanGestureRecognizer::touchesMoved(const Touch& touch) {
    GestureRecognizer::touchesMoved(touch);
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
        return;
    }
    if (state() != State::Possible)
        return;
    gfx::Point moved = translationInView(nullptr);
    if (moved.x > hysteresis && moved.x > std::abs(moved.y))
        setState(canBeginGesture() ? State::Began : State::Failed);
    else if (moved.x < -hysteresis || std::abs(moved.y) > hysteresis)
        setState(State::Failed);
}

void ScreenEdgePanGestureRecognizer::touchesEnded(const Touch& touch) {
    GestureRecognizer::touchesEnded(touch);
    if (state() == State::Began || state() == State::Changed)
        setState(State::Ended);
    else if (state() == State::Possible)
        setState(State::Failed);
}

} // namespace ui
