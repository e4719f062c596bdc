/*
 * Lays phases end to end in time, each a coast, ease or spring, and samples a curve by finding the
 * phase that holds the time and evaluating its closed-form formula from that phase's start. The
 * factories choose the phases: none for a still curve, one for an ease or settle, and for a coast
 * one decaying phase, followed by a bounce spring when it would pass an edge. A spring's length is
 * found numerically.
 */
#include "platform/ui/ScrollCurve.h"

#include "platform/ui/TimingFunction.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// A settling spring is cut off here whatever is left of it (only absurd velocities get so far).
constexpr double longestSpring = 10;
constexpr double springScanStep = 1.0 / 240;
// The phone's normal deceleration, for rates that make no sense.
constexpr double normalRate = 0.998;

double finiteOr(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

// Offset from the target s seconds in, for a critically damped spring: (x0 + (v0 + ω x0) s) e^(-ω
// s). With x0 = 100 and v0 = 0, at 0.2 s that is 500 · e^-4 ≈ 9.2 points.
double springDisplacement(double displacement, double velocity, double s) {
    double omega = ScrollCurve::springOmega;
    return (displacement + (velocity + omega * displacement) * s) * std::exp(-omega * s);
}

} // namespace

ScrollCurve ScrollCurve::still(double offset) {
    return ScrollCurve(offset);
}

ScrollCurve ScrollCurve::eased(double from, double to, double duration) {
    ScrollCurve curve(to);
    if (from != to && duration > 0)
        curve.add(duration, Ease{from, to}, to);
    return curve;
}

ScrollCurve ScrollCurve::settle(double offset, double velocity, double target) {
    ScrollCurve curve(target);
    Spring spring{target, offset - target, finiteOr(velocity, 0)};
    curve.add(springDuration(spring), spring, target);
    return curve;
}

ScrollCurve ScrollCurve::coast(double offset, double velocity, double rate, double minimum, double maximum,
                               Edges edges) {
    velocity = finiteOr(velocity, 0);
    if (!(rate > 0 && rate < 1))
        rate = normalRate;
    // Decay per second: at rate 0.998 lambda ≈ 2.002, so a 1000 pt/s fling comes to rest about 500
    // points on.
    double lambda = -1000 * std::log(rate);
    if (std::abs(velocity) / lambda < restDistance)
        return still(offset);

    ScrollCurve curve(offset);
    double rest = offset + velocity / lambda;
    double edge = velocity > 0 ? maximum : minimum;
    bool passesEdge = velocity > 0 ? rest > edge : rest < edge;
    if (!passesEdge) {
        // Over when what is left of the way is below the rest distance.
        double duration = std::log(std::abs(velocity) / (lambda * restDistance)) / lambda;
        curve.add(duration, Coast{offset, velocity, lambda}, rest - std::copysign(restDistance, velocity));
        return curve;
    }
    // With exponential decay the velocity falls linearly with the distance covered.
    double toEdge = edge - offset;
    double atEdge = velocity - toEdge * lambda;
    // Inverts offset + v/λ (1 - e^(-λt)) = edge; the log's argument is in (0, 1] because the rest
    // point lies beyond the edge. Starting on the edge gives 0, and add() then keeps no coast
    // phase.
    double reachesEdge = -std::log(1 - toEdge * lambda / velocity) / lambda;
    curve.add(reachesEdge, Coast{offset, velocity, lambda}, edge);
    if (edges == Edges::Bounce) {
        // Starts on the edge with no displacement and the arrival velocity, so the spring carries
        // the content out and brings it back.
        Spring bounce{edge, 0, atEdge};
        curve.add(springDuration(bounce), bounce, edge);
    }
    return curve;
}

double ScrollCurve::springDuration(const Spring& spring) {
    // The last moment the spring is still a rest distance or more from its target.
    double last = -1;
    // Scans the whole span rather than stopping at the first close sample, since a spring starting
    // towards its target can cross it and swing out again.
    for (double s = 0; s <= longestSpring; s += springScanStep) {
        if (std::abs(springDisplacement(spring.displacement, spring.velocity, s)) >= restDistance)
            last = s;
    }
    // Never a rest distance away: a zero duration, which add() drops.
    if (last < 0)
        return 0;
    if (last + springScanStep > longestSpring)
        return longestSpring;
    // It falls below between `last` and the next step; narrow that down.
    double low = last, high = last + springScanStep;
    for (int i = 0; i < 40; ++i) {
        double middle = (low + high) / 2;
        if (std::abs(springDisplacement(spring.displacement, spring.velocity, middle)) >= restDistance)
            low = middle;
        else
            high = middle;
    }
    return high;
}

void ScrollCurve::add(double duration, std::variant<Coast, Ease, Spring> course, double endValue) {
    m_endValue = endValue;
    // The end value is kept even when the phase is dropped, so the curve still ends where that
    // phase would have.
    if (!(duration > 0))
        return;
    double begin = m_phases.empty() ? 0 : m_phases.back().end;
    m_phases.push_back({begin, begin + duration, course});
}

double ScrollCurve::duration() const {
    return m_phases.empty() ? 0 : m_phases.back().end;
}

double ScrollCurve::endValue() const {
    return m_endValue;
}

double ScrollCurve::valueAt(double time) const {
    if (m_phases.empty() || time >= duration())
        return m_endValue;
    for (const Phase& phase : m_phases) {
        if (time >= phase.end)
            continue;
        double s = std::max(time - phase.begin, 0.0);
        if (auto* coast = std::get_if<Coast>(&phase.course))
            return coast->from + coast->velocity / coast->lambda * (1 - std::exp(-coast->lambda * s));
        if (auto* ease = std::get_if<Ease>(&phase.course)) {
            double progress =
                TimingFunction::forCurve(AnimationCurve::EaseInOut).valueAt(s / (phase.end - phase.begin));
            return ease->from + (ease->to - ease->from) * progress;
        }
        const Spring& spring = std::get<Spring>(phase.course);
        return spring.target + springDisplacement(spring.displacement, spring.velocity, s);
    }
    return m_endValue;
}

} // namespace ui
