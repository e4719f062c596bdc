#include "platform/ui/TimingFunction.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// One coordinate of the curve, its control values being 0, p1, p2, 1.
double bezier(double p1, double p2, double t) {
    double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

double bezierSlope(double p1, double p2, double t) {
    double u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

} // namespace

TimingFunction TimingFunction::forCurve(AnimationCurve curve) {
    switch (curve) {
    case AnimationCurve::EaseIn:
        return {0.42, 0, 1, 1};
    case AnimationCurve::EaseOut:
        return {0, 0, 0.58, 1};
    case AnimationCurve::Linear:
        return {0, 0, 1, 1};
    case AnimationCurve::EaseInOut:
        break;
    }
    return {0.42, 0, 0.58, 1};
}

TimingFunction::TimingFunction(double x1, double y1, double x2, double y2)
    : m_x1(std::clamp(x1, 0.0, 1.0)), m_y1(y1), m_x2(std::clamp(x2, 0.0, 1.0)), m_y2(y2) {}

double TimingFunction::valueAt(double time) const {
    double x = std::clamp(time, 0.0, 1.0);
    if (x == 0 || x == 1 || (m_x1 == m_y1 && m_x2 == m_y2))
        return x; // the ends, or a straight line
    // Solve bezier(t) = x for the curve parameter: Newton first, bisection when the slope is flat.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        double error = bezier(m_x1, m_x2, t) - x;
        if (std::fabs(error) < 1e-12)
            return bezier(m_y1, m_y2, t);
        double slope = bezierSlope(m_x1, m_x2, t);
        if (std::fabs(slope) < 1e-6)
            break;
        t -= error / slope;
    }
    double low = 0, high = 1;
    t = x;
    for (int i = 0; i < 60; ++i) {
        double value = bezier(m_x1, m_x2, t);
        if (std::fabs(value - x) < 1e-12)
            break;
        (value < x ? low : high) = t;
        t = (low + high) / 2;
    }
    return bezier(m_y1, m_y2, t);
}

} // namespace ui
