#pragma once

#include <variant>
#include <vector>

namespace ui {

// The course of one axis of a scroll view's offset once the finger has let go (or during an
// animated scroll): where the offset is a given time after the start, and when it comes to rest.
// Every position is worked out from the elapsed time alone, so whoever samples the curve, at
// whatever moments, sees the same motion.
//
// A curve is one or two phases. Coasting slows down exponentially, as the phone's deceleration
// does: the velocity falls by the rate every millisecond, so the offset approaches
// start + velocity / lambda (lambda = -1000 ln rate). Settling is a critically damped spring that
// ends exactly on its target: the bounce back from beyond an edge and the snap onto a page.
// Easing follows the ease-in-out curve from one offset to another over a fixed time. Coasting that
// would pass an edge turns into a bounce where it reaches the edge (or stops there without bounces).
class ScrollCurve {
public:
    // The motion is over once it is closer to its resting place than this, in points.
    static constexpr double restDistance = 0.25;
    // The stiffness of the settling spring, per second: a bounce back from 100 points beyond the
    // edge takes about 0.4 s.
    static constexpr double springOmega = 20;

    // No motion: the curve is at the offset from the start.
    static ScrollCurve still(double offset);
    static ScrollCurve eased(double from, double to, double duration);
    // velocity: points per second, towards larger offsets when positive.
    static ScrollCurve settle(double offset, double velocity, double target);
    // Coasts from an offset within [minimum, maximum]; rate: what is left of the velocity after a
    // millisecond (0.998 on the phone).
    enum class Edges { Bounce, Stop };
    static ScrollCurve coast(double offset, double velocity, double rate, double minimum, double maximum,
                             Edges edges);

    double valueAt(double time) const;
    // 0 for a still curve.
    double duration() const;
    double endValue() const;

private:
    struct Coast {
        double from, velocity, lambda;
    };
    struct Ease {
        double from, to;
    };
    struct Spring {
        double target, displacement, velocity;
    };
    struct Phase {
        double begin, end;
        std::variant<Coast, Ease, Spring> course;
    };

    explicit ScrollCurve(double offset) : m_endValue(offset) {}
    void add(double duration, std::variant<Coast, Ease, Spring> course, double endValue);
    static double springDuration(const Spring& spring);

    std::vector<Phase> m_phases;
    double m_endValue;
};

} // namespace ui
