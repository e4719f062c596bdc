#pragma once

#include "platform/ui/ControlState.h"
#include "platform/ui/TargetActionList.h"
#include "platform/ui/View.h"

namespace ui {

// A view that turns touches into actions, as a button does. It tracks the touch that began on
// it: highlighted while the finger is down on it, un-highlighted when the finger is dragged
// away, back when it returns; lifting the finger on it sends touch-up-inside, lifting it away
// sends nothing. "On it" includes a margin around the bounds, as on the phone, so a finger that
// slips a little off a small control still counts. A control that is not enabled passes its
// touches on.
class Control : public View {
public:
    // How far outside its bounds a tracked touch still counts as inside, in points.
    static constexpr double trackingMargin = 70;

    explicit Control(gfx::Rect frame = {});

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    ControlState state() const;
    bool isTracking() const { return m_tracking; }
    bool isTouchInside() const { return m_touchInside; }

    template <class T, class S>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)(S&), ControlEvents events) {
        m_actions.add(target, action, static_cast<unsigned>(events));
    }
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)(), ControlEvents events) {
        m_actions.add(target, action, static_cast<unsigned>(events));
    }
    void removeTarget(const void* target, ControlEvents events) {
        m_actions.remove(target, static_cast<unsigned>(events));
    }
    bool hasTarget(const void* target, ControlEvents events) const {
        return m_actions.contains(target, static_cast<unsigned>(events));
    }
    void sendActionsForControlEvents(ControlEvents events);

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;
    // A single tap on an enabled control is the control's: tap recognisers of the views around
    // it do not take it.
    bool gestureRecognizerShouldBegin(const GestureRecognizer& recognizer) const override;

private:
    bool isInsideTrackingArea(const Touch& touch) const;

    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
    bool m_touchInside = false;
    TargetActionList<Control> m_actions;
};

} // namespace ui
