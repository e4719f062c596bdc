#pragma once

#include "platform/gfx/Geometry.h"

namespace ui {

// An affine transform of a view around its centre, in the usual 2-D form:
// x' = a x + c y + tx, y' = b x + d y + ty.
struct Transform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform identity() { return {}; }
    static Transform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Transform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }

    bool isIdentity() const { return *this == Transform{}; }
    // False for a transform that collapses everything onto a line or a point.
    bool isInvertible() const { return a * d - b * c != 0; }
    // This transform followed by the other one.
    Transform concat(const Transform& other) const;
    // The inverse; the identity when the transform cannot be inverted (a zero scale), so that a
    // point converted through a collapsed view stays finite.
    Transform inverted() const;
    gfx::Point apply(gfx::Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    bool operator==(const Transform&) const = default;
};

} // namespace ui
