#pragma once

#include "platform/gfx/Geometry.h"

namespace ui {

// The device's main screen: its bounds in points and how many pixels make a point. A phone of
// 375 x 667 points at scale 2 unless configured otherwise (tests and the desktop window set it).
class Screen {
public:
    static Screen& main();

    gfx::Rect bounds() const { return m_bounds; }
    void setBounds(gfx::Rect bounds) { m_bounds = bounds; }
    double scale() const { return m_scale; }
    // Scales below or at 0 are refused (every point must cover some pixels).
    void setScale(double scale);
    // The length rounded up to whole pixels, as a measured text's size is, so that it never
    // clips the text (a hair over a pixel boundary from rounding error stays within it).
    double ceilToPixel(double points) const;
    // Back to the default screen.
    void resetForTesting();

private:
    Screen();

    gfx::Rect m_bounds;
    double m_scale = 2;
};

} // namespace ui
