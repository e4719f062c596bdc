/*
 * One process-wide screen, made on first use with the defaults that resetForTesting restores.
 */
#include "platform/ui/Screen.h"

#include <cmath>

namespace ui {

namespace {

const gfx::Rect defaultBounds{0, 0, 375, 667};
constexpr double defaultScale = 2;

} // namespace

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

Screen::Screen() : m_bounds(defaultBounds), m_scale(defaultScale) {}

void Screen::setScale(double scale) {
    if (std::isfinite(scale) && scale > 0)
        m_scale = scale;
}

double Screen::ceilToPixel(double points) const {
    // Subtracting 1e-9 keeps a value a hair over a pixel boundary on that boundary; at scale 2,
    // 10.2 points is 20.4 pixels, rounded up to 21, giving 10.5.
    return std::ceil(points * m_scale - 1e-9) / m_scale;
}

void Screen::resetForTesting() {
    m_bounds = defaultBounds;
    m_scale = defaultScale;
}

} // namespace ui
