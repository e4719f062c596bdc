/*
 * Records the touched view and the touch's last location in window coordinates, and drives the
 * recogniser's state through setState. A move from Possible to Began or Ended first goes through
 * shouldBegin, which asks the delegate and then the touched view; if either refuses, the state
 * becomes Failed. Entering Began, Changed, Ended or Cancelled sends the actions. Disabling the
 * recogniser or cancelling the touch mid-gesture cancels it, and reset returns it to Possible.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace ui {

void GestureRecognizer::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled && (m_state == State::Began || m_state == State::Changed))
        setState(State::Cancelled);
}

gfx::Point GestureRecognizer::locationInView(const View* view) const {
    // The stored location is in window coordinates; this converts it into the view's coordinates,
    // or returns it unchanged for a null view.
    return view ? view->convertPointFromView(m_lastLocation, nullptr) : m_lastLocation;
}

void GestureRecognizer::touchesBegan(const Touch& touch) {
    m_touchedView = touch.view();
    m_lastLocation = touch.locationInView(nullptr);
}

void GestureRecognizer::touchesMoved(const Touch& touch) {
    m_lastLocation = touch.locationInView(nullptr);
}

void GestureRecognizer::touchesEnded(const Touch& touch) {
    m_lastLocation = touch.locationInView(nullptr);
}

void GestureRecognizer::touchesCancelled(const Touch&) {
    if (m_state == State::Began || m_state == State::Changed)
        setState(State::Cancelled);
    else if (m_state == State::Possible)
        setState(State::Failed);
}

void GestureRecognizer::reset() {
    m_state = State::Possible;
    m_touchedView.reset();
}

bool GestureRecognizer::shouldBegin() {
    if (auto delegate = m_delegate.lock()) {
        // Only an explicit false from the delegate refuses; if the delegate gives no answer, the
        // touched view decides.
        if (auto answer = delegate->gestureRecognizerShouldBegin(*this); answer && !*answer)
            return false;
    }
    if (auto touched = m_touchedView.lock())
        return touched->gestureRecognizerShouldBegin(*this);
    return true;
}

void GestureRecognizer::setState(State state) {
    if (m_state == State::Possible && (state == State::Began || state == State::Ended) && !shouldBegin())
        state = State::Failed;
    m_state = state;
    if (state == State::Began || state == State::Changed || state == State::Ended ||
        state == State::Cancelled) {
        auto self = weak_from_this().lock(); // an action may remove the recogniser from its view
        m_actions.send(*this, 1);
    }
}

} // namespace ui
