#pragma once

#include "platform/ui/GestureRecognizer.h"

#include <deque>

namespace ui {

// Recognises a finger that moves: it begins once the finger has moved further than the
// hysteresis from where it came down, changes with every move after that and ends when the
// finger lifts. The translation counts from where the finger came down.
class PanGestureRecognizer : public GestureRecognizer {
public:
    // How far the finger must move before the gesture begins, in points.
    static constexpr double hysteresis = 10;
    // The velocity is the finger's mean speed over the last this many seconds of the touch.
    static constexpr double velocityWindow = 0.1;

    // How far the finger has moved since it came down, in the view's coordinates (a null view: the
    // window's).
    gfx::Point translationInView(const View* view) const;
    // In points per second; 0 when the finger stood still for the last velocity window.
    gfx::Point velocityInView(const View* view) const;

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void reset() override;

protected:
    // What a move of the finger makes of the gesture before it has begun.
    enum class Movement { Undecided, Begins, Fails };
    // Given the finger's translation in the window. Here: the gesture begins once the finger has
    // moved further than the hysteresis, whichever way.
    virtual Movement judgeMovement(gfx::Point translation) const;
    // Asked before the gesture begins, with the finger's translation in the window; a refusal fails
    // the gesture.
    virtual bool canBeginGesture(gfx::Point /*translation*/) const { return true; }

private:
    struct Sample {
        double time;
        gfx::Point location; // in the window's coordinates
    };
    void record(const Touch& touch);

    gfx::Point m_start; // in the window's coordinates
    std::deque<Sample> m_samples;
};

} // namespace ui
