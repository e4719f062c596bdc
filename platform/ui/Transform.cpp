/*
 * Composes and inverts affine transforms in the x' = a x + c y + tx form.
 */
#include "platform/ui/Transform.h"

namespace ui {

Transform Transform::concat(const Transform& o) const {
    // This transform applies first, then o: scale(2, 2) concat translation(5, 0) maps (1, 0) to
    // (7, 0).
    return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
            c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

Transform Transform::inverted() const {
    double det = a * d - b * c;
    if (det == 0)
        return identity();
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

} // namespace ui
