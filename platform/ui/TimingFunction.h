#pragma once

#include "platform/ui/AnimationOptions.h"

namespace ui {

// A cubic Bézier timing curve from (0, 0) to (1, 1) through two control points: maps the
// fraction of time elapsed to the fraction of the change shown.
class TimingFunction {
public:
    static TimingFunction forCurve(AnimationCurve curve);
    TimingFunction(double x1, double y1, double x2, double y2);

    // time is clamped to 0...1.
    double valueAt(double time) const;

private:
    double m_x1, m_y1, m_x2, m_y2;
};

} // namespace ui
