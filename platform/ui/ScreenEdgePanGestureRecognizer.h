#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Recognises a finger that comes down near the left edge of its view and moves right: it begins
// once the finger has moved a little further right than up or down, changes with every move
// after that and ends when the finger lifts. A touch that starts away from the edge, or moves
// left or mostly vertically first, is not this gesture.
class ScreenEdgePanGestureRecognizer : public GestureRecognizer {
public:
    // How close to the left edge the finger must come down, in points.
    static constexpr double edgeWidth = 20;
    // How far it must move before the gesture begins, in points.
    static constexpr double hysteresis = 10;

    // How far the finger has moved since it came down, in the view's coordinates.
    gfx::Point translationInView(const View* view) const;

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;

protected:
    // Asked before the gesture begins; the recogniser's owner may refuse (for example when there
    // is nothing to go back to). A refusal fails the gesture.
    virtual bool canBeginGesture() const { return true; }

private:
    gfx::Point m_start; // in the window's coordinates
};

} // namespace ui
