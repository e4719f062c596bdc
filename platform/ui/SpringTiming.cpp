#include "platform/ui/SpringTiming.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// ln(1000): the envelope e^(-k t) is down to 0.001 when k t reaches it.
constexpr double settleExponent = 6.907755278982137;
// A zero or negative damping ratio would never settle; the weakest spring kept still does.
constexpr double minimumDamping = 0.01;

} // namespace

SpringTiming::SpringTiming(double duration, double dampingRatio, double initialVelocity)
    : m_duration(duration > 0 ? duration : 0),
      m_damping(std::isfinite(dampingRatio) ? std::max(dampingRatio, minimumDamping) : 1),
      m_velocity(std::isfinite(initialVelocity) ? initialVelocity : 0), m_omega(0) {
    if (m_duration <= 0)
        return;
    // The slowest decay rate of the motion is zeta * omega below critical damping and
    // omega * (zeta - sqrt(zeta^2 - 1)) above it; at critical damping (1 + omega t) slows it a little.
    if (m_damping < 1)
        m_omega = settleExponent / (m_damping * m_duration);
    else if (m_damping == 1)
        m_omega = 9.233 / m_duration;
    else
        m_omega = settleExponent / ((m_damping - std::sqrt(m_damping * m_damping - 1)) * m_duration);
}

double SpringTiming::valueAt(double time) const {
    if (time >= 1 || m_duration <= 0)
        return 1;
    if (time <= 0)
        return 0;
    double t = time * m_duration;
    double z = m_damping, w = m_omega, v = m_velocity;
    // x is the distance still to go, 1 at the start, moving at -v.
    double x;
    if (z < 1) {
        double wd = w * std::sqrt(1 - z * z);
        x = std::exp(-z * w * t) * (std::cos(wd * t) + ((z * w - v) / wd) * std::sin(wd * t));
    } else if (z == 1) {
        x = std::exp(-w * t) * (1 + (w - v) * t);
    } else {
        double root = std::sqrt(z * z - 1);
        double r1 = -w * (z - root), r2 = -w * (z + root);
        double a = (-v - r2) / (r1 - r2);
        x = a * std::exp(r1 * t) + (1 - a) * std::exp(r2 * t);
    }
    return 1 - x;
}

} // namespace ui
