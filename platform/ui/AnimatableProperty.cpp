/*
 * Blends two animation values linearly by visiting both variants together. Matching kinds mix
 * field by field, and any mismatched pair yields the target.
 */
#include "platform/ui/AnimatableProperty.h"

namespace ui {

namespace {

double mix(double a, double b, double f) {
    // f=0 gives a and f=1 gives b; beyond 1 it overshoots, so mix(10, 20, 1.2) = 22.
    return a + (b - a) * f;
}

struct Interpolator {
    double f;
    AnimationValue operator()(double a, double b) const { return mix(a, b, f); }
    AnimationValue operator()(gfx::Point a, gfx::Point b) const {
        return gfx::Point{mix(a.x, b.x, f), mix(a.y, b.y, f)};
    }
    AnimationValue operator()(const gfx::Rect& a, const gfx::Rect& b) const {
        return gfx::Rect{mix(a.x(), b.x(), f), mix(a.y(), b.y(), f), mix(a.width(), b.width(), f),
                         mix(a.height(), b.height(), f)};
    }
    AnimationValue operator()(const gfx::Color& a, const gfx::Color& b) const {
        // All four channels, alpha included, are mixed straight on their stored values.
        return gfx::Color{mix(a.red, b.red, f), mix(a.green, b.green, f), mix(a.blue, b.blue, f),
                          mix(a.alpha, b.alpha, f)};
    }
    AnimationValue operator()(const Transform& a, const Transform& b) const {
        return Transform{mix(a.a, b.a, f), mix(a.b, b.b, f),   mix(a.c, b.c, f),
                         mix(a.d, b.d, f), mix(a.tx, b.tx, f), mix(a.ty, b.ty, f)};
    }
    // The exact overloads win for matching kinds, so this one catches only mismatched pairs.
    template <class A, class B> AnimationValue operator()(const A&, const B& b) const { return b; }
};

} // namespace

AnimationValue interpolate(const AnimationValue& from, const AnimationValue& to, double fraction) {
    return std::visit(Interpolator{fraction}, from, to);
}

} // namespace ui
