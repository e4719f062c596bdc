#pragma once

namespace ui {

// The progress of a damped spring released towards its target, fitted to an animation's
// duration: the spring's stiffness is chosen so that its motion has died down to a thousandth of
// the distance when the duration is over, where the animation then settles exactly on the target.
// Damping ratio 1 is critically damped (no overshoot); below 1 it overshoots and oscillates.
class SpringTiming {
public:
    // initialVelocity: in distances per second (1 covers the whole change in one second).
    SpringTiming(double duration, double dampingRatio, double initialVelocity);

    // time: the fraction of the duration elapsed. 0 at the start, exactly 1 at and after the end.
    double valueAt(double time) const;

private:
    double m_duration;
    double m_damping;
    double m_velocity;
    double m_omega;
};

} // namespace ui
