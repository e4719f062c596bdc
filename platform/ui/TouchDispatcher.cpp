/*
 * Tracks one touch at a time. touchDown hit tests the root, gathers enabled recognisers from the
 * hit view outward, and starts a Touch. Every later phase updates that Touch, feeds it to the
 * recognisers and only then to the hit view, so a recogniser that wins and cancels touches in the
 * view can mute the view within the same phase. touchUp and touchCancelled reset the recognisers
 * and drop all state. Moves, ups and cancels without a touch down are ignored.
 */
#include "platform/ui/TouchDispatcher.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

TouchDispatcher::TouchDispatcher(std::weak_ptr<View> root) : m_root(std::move(root)) {}

TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::touchDown(gfx::Point location, double timestamp) {
    // The old touch's recognisers are reset and its view hears touchesCancelled before the new hit
    // test.
    if (m_touch)
        touchCancelled(timestamp);
    auto root = m_root.lock();
    // Without a root no touch is tracked, so the moves and up that follow are ignored.
    if (!root)
        return;
    m_touch = std::make_unique<Touch>(root, location, timestamp);
    // When nothing is hit, no recognisers are gathered and nothing is delivered, but the touch is
    // still tracked until up or cancel.
    m_view = root->hitTest(location);
    m_touch->m_view = m_view;
    // A touch beside the first responder ends its editing (a tap in it keeps it).
    if (auto* window = dynamic_cast<Window*>(root.get())) {
        auto first = window->firstResponder();
        // A touch on the first responder or inside it keeps it. A touch elsewhere, or on nothing,
        // makes it resign.
        if (first && !(m_view && m_view->isDescendantOfView(*first)))
            first->resignFirstResponder();
    }
    // Reset for each touch, so a cancel during the previous touch does not mute this one.
    m_cancelledInView = false;
    // Innermost first: the hit view's own recognisers, then its ancestors'.
    for (auto v = m_view; v; v = v->superview()) {
        for (auto& recognizer : v->gestureRecognizers()) {
            if (recognizer->isEnabled())
                m_recognizers.push_back(recognizer);
        }
    }
    deliverToRecognizers(&GestureRecognizer::touchesBegan);
    if (m_view && !m_cancelledInView)
        m_view->touchesBegan(*m_touch);
}

void TouchDispatcher::touchMoved(gfx::Point location, double timestamp) {
    if (!m_touch)
        return;
    m_touch->m_phase = Touch::Phase::Moved;
    // The previous location is the last one delivered, so previousLocationInView gives where this
    // move started.
    m_touch->m_previousLocation = m_touch->m_location;
    m_touch->m_location = location;
    m_touch->m_timestamp = timestamp;
    deliverToRecognizers(&GestureRecognizer::touchesMoved);
    if (m_view && !m_cancelledInView)
        m_view->touchesMoved(*m_touch);
}

void TouchDispatcher::touchUp(gfx::Point location, double timestamp) {
    if (!m_touch)
        return;
    m_touch->m_phase = Touch::Phase::Ended;
    m_touch->m_previousLocation = m_touch->m_location;
    m_touch->m_location = location;
    m_touch->m_timestamp = timestamp;
    deliverToRecognizers(&GestureRecognizer::touchesEnded);
    if (m_view && !m_cancelledInView)
        m_view->touchesEnded(*m_touch);
    // Recognisers are reset and the Touch is freed, so isTracking turns false.
    finish();
}

void TouchDispatcher::touchCancelled(double timestamp) {
    if (!m_touch)
        return;
    m_touch->m_phase = Touch::Phase::Cancelled;
    // A cancel carries no location, so the last one stays.
    m_touch->m_timestamp = timestamp;
    deliverToRecognizers(&GestureRecognizer::touchesCancelled);
    if (m_view && !m_cancelledInView)
        m_view->touchesCancelled(*m_touch);
    finish();
}

// Reports whether any gathered recogniser has won this touch, meaning it is in Began, Changed or
// Ended.
bool TouchDispatcher::recognised() const {
    for (auto& recognizer : m_recognizers) {
        auto state = recognizer->state();
        if (state == GestureRecognizer::State::Began || state == GestureRecognizer::State::Changed ||
            state == GestureRecognizer::State::Ended)
            return true;
    }
    return false;
}

void TouchDispatcher::deliverToRecognizers(void (GestureRecognizer::*phase)(const Touch&)) {
    // One recogniser wins a touch: once one has recognised, the others stop watching it.
    auto recognizers = m_recognizers;
    for (auto& recognizer : recognizers) {
        auto state = recognizer->state();
        if (state == GestureRecognizer::State::Failed || state == GestureRecognizer::State::Cancelled)
            continue;
        // A recogniser past Possible has won and keeps receiving phases. A Possible one is skipped
        // once another has won: with a pan in Changed and a tap in Possible, only the pan sees the
        // move.
        bool wasWinner = state != GestureRecognizer::State::Possible;
        if (!wasWinner && recognised())
            continue;
        ((*recognizer).*phase)(*m_touch);
        auto now = recognizer->state();
        bool wins = now == GestureRecognizer::State::Began || now == GestureRecognizer::State::Changed ||
                    now == GestureRecognizer::State::Ended;
        // Checked after each delivery, so the view is cancelled in the same phase in which the
        // recogniser won.
        if (wins && recognizer->cancelsTouchesInView())
            cancelInView();
    }
}

void TouchDispatcher::cancelInView() {
    if (m_cancelledInView)
        return;
    m_cancelledInView = true;
    // During Began the view has not been sent touchesBegan yet, so it is only muted. Later, it
    // gets touchesCancelled with the phase swapped for that call alone and then restored.
    if (m_view && m_touch->m_phase != Touch::Phase::Began) {
        auto phase = m_touch->m_phase;
        m_touch->m_phase = Touch::Phase::Cancelled;
        m_view->touchesCancelled(*m_touch);
        m_touch->m_phase = phase;
    }
}

void TouchDispatcher::finish() {
    // Failed recognisers are reset too, so all of them are ready for the next touch.
    for (auto& recognizer : m_recognizers)
        recognizer->reset();
    m_recognizers.clear();
    m_view.reset();
    m_touch.reset();
}

} // namespace ui
