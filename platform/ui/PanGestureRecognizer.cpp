/*
 * Follows one finger from where it came down, in window coordinates, and keeps a short trail of
 * timestamped positions for the velocity. touchesBegan resets the start and the trail; every move
 * and the lift add a sample. While the state is Possible, each move asks judgeMovement and
 * canBeginGesture whether to begin or fail. Once begun, moves only report Changed, and the lift
 * ends a begun gesture or fails an undecided one. Translation and velocity convert the stored
 * window points into the asked view only when called.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

#include <cmath>

namespace ui {

namespace {

// A null view means window coordinates, so the point is returned as stored; otherwise it is
// converted from the window.
gfx::Point in(const View* view, gfx::Point windowPoint) {
    return view ? view->convertPointFromView(windowPoint, nullptr) : windowPoint;
}

} // namespace

gfx::Point PanGestureRecognizer::translationInView(const View* view) const {
    gfx::Point now = locationInView(view);
    gfx::Point start = in(view, m_start);
    return {now.x - start.x, now.y - start.y};
}

gfx::Point PanGestureRecognizer::velocityInView(const View* view) const {
    if (m_samples.size() < 2)
        return {};
    const Sample& first = m_samples.front();
    const Sample& last = m_samples.back();
    double elapsed = last.time - first.time;
    // The negated test also catches NaN and two samples with the same timestamp, giving zero
    // velocity instead of a division by zero.
    if (!(elapsed > 0))
        return {};
    gfx::Point from = in(view, first.location), to = in(view, last.location);
    // Mean velocity from the oldest kept sample to the newest: 30 points in 0.05 s gives 600
    // points per second.
    return {(to.x - from.x) / elapsed, (to.y - from.y) / elapsed};
}

void PanGestureRecognizer::record(const Touch& touch) {
    double now = touch.timestamp();
    m_samples.push_back({now, touch.locationInView(nullptr)});
    // Drops samples older than the window but never the newest. With samples at 0.00, 0.05 and
    // 0.12 s, the cutoff is 0.02, so 0.00 goes and 0.05 stays.
    while (m_samples.size() > 1 && m_samples.front().time < now - velocityWindow)
        m_samples.pop_front();
}

void PanGestureRecognizer::touchesBegan(const Touch& touch) {
    GestureRecognizer::touchesBegan(touch);
    m_start = touch.locationInView(nullptr);
    m_samples.clear();
    record(touch);
}

void PanGestureRecognizer::touchesMoved(const Touch& touch) {
    GestureRecognizer::touchesMoved(touch);
    record(touch);
    // After the gesture begins, every further move reports Changed.
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
        return;
    }
    // Failed, ended or cancelled recognisers only record the move.
    if (state() != State::Possible)
        return;
    gfx::Point moved = translationInView(nullptr);
    switch (judgeMovement(moved)) {
    case Movement::Begins:
        setState(canBeginGesture(moved) ? State::Began : State::Failed);
        break;
    case Movement::Fails:
        setState(State::Failed);
        break;
    case Movement::Undecided:
        break;
    }
}

PanGestureRecognizer::Movement PanGestureRecognizer::judgeMovement(gfx::Point translation) const {
    // Strictly further than 10 points: a move of (6, 8) has length 10 and stays undecided, while
    // (6, 9) begins.
    return std::hypot(translation.x, translation.y) > hysteresis ? Movement::Begins : Movement::Undecided;
}

void PanGestureRecognizer::touchesEnded(const Touch& touch) {
    GestureRecognizer::touchesEnded(touch);
    record(touch);
    // A lift before the threshold was crossed fails the gesture.
    if (state() == State::Began || state() == State::Changed)
        setState(State::Ended);
    else if (state() == State::Possible)
        setState(State::Failed);
}

void PanGestureRecognizer::reset() {
    GestureRecognizer::reset();
    // m_start is kept here; the next touchesBegan sets it again.
    m_samples.clear();
}

} // namespace ui
