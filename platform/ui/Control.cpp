/*
 * Tracks a touch on the control. On an enabled control, touchesBegan starts tracking, highlights
 * the control and sends TouchDown. touchesMoved switches the highlight as the touch leaves or
 * re-enters the bounds grown by trackingMargin. touchesEnded sends TouchUpInside only when the
 * touch lifts inside that area, and cancelling a touch just ends tracking. Touches on a disabled
 * or non-tracking control go to View's handlers. state() folds the highlighted, disabled and
 * selected flags into ControlState bits.
 */
#include "platform/ui/Control.h"

#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"

namespace ui {

Control::Control(gfx::Rect frame) : View(frame) {}

void Control::setEnabled(bool enabled) {
    m_enabled = enabled;
}

void Control::setSelected(bool selected) {
    m_selected = selected;
}

void Control::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
}

ControlState Control::state() const {
    ControlState state = ControlState::Normal;
    if (m_highlighted)
        state |= ControlState::Highlighted;
    if (!m_enabled)
        state |= ControlState::Disabled;
    if (m_selected)
        state |= ControlState::Selected;
    return state;
}

void Control::sendActionsForControlEvents(ControlEvents events) {
    auto self = weak_from_this().lock(); // an action may remove the control from its superview
    m_actions.send(*this, static_cast<unsigned>(events));
}

bool Control::isInsideTrackingArea(const Touch& touch) const {
    // The negative inset grows the bounds by trackingMargin on each side; for example, a 40-wide
    // control accepts x from -70 to 110.
    return bounds().insetBy(-trackingMargin, -trackingMargin).contains(touch.locationInView(this));
}

void Control::touchesBegan(const Touch& touch) {
    if (!m_enabled) {
        View::touchesBegan(touch);
        return;
    }
    // Keeps the control alive until this method returns, even if a TouchDown action removes it
    // from its superview.
    auto self = weak_from_this().lock();
    m_tracking = true;
    m_touchInside = true;
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvents::TouchDown);
}

void Control::touchesMoved(const Touch& touch) {
    if (!m_tracking) {
        View::touchesMoved(touch);
        return;
    }
    bool inside = isInsideTrackingArea(touch);
    // The highlight changes only when the touch crosses the boundary, not on every move.
    if (inside == m_touchInside)
        return;
    m_touchInside = inside;
    setHighlighted(inside);
}

void Control::touchesEnded(const Touch& touch) {
    if (!m_tracking) {
        View::touchesEnded(touch);
        return;
    }
    auto self = weak_from_this().lock();
    bool inside = isInsideTrackingArea(touch);
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    // Tracking is already cleared, so an action sees the control at rest.
    if (inside)
        sendActionsForControlEvents(ControlEvents::TouchUpInside);
}

void Control::touchesCancelled(const Touch& touch) {
    if (!m_tracking) {
        View::touchesCancelled(touch);
        return;
    }
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
}

bool Control::gestureRecognizerShouldBegin(const GestureRecognizer& recognizer) const {
    // Only tap recognisers of other views are refused, and only while the control is enabled. Its
    // own recognisers and other kinds are never refused, and a disabled control gives up the tap.
    bool tapAround =
        dynamic_cast<const TapGestureRecognizer*>(&recognizer) && recognizer.view().get() != this;
    return !(m_enabled && tapAround);
}

} // namespace ui
