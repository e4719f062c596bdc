#pragma once

typedef struct _cairo cairo_t;

namespace tools {

struct Rgb {
    double red, green, blue;
};

// The app's colours: olive for text and lines, cream for what stands on them, lime for accents
// (the bars and the start button).
inline constexpr Rgb olive{120 / 255.0, 110 / 255.0, 68 / 255.0};
inline constexpr Rgb darkOlive{84 / 255.0, 77 / 255.0, 46 / 255.0};
inline constexpr Rgb cream{249 / 255.0, 250 / 255.0, 236 / 255.0};
inline constexpr Rgb lime{215 / 255.0, 249 / 255.0, 78 / 255.0};

void setSourceRgb(cairo_t* cr, Rgb color);

// Paths, each a sub-path of its own; nothing is drawn.
void roundedRectPath(cairo_t* cr, double x, double y, double width, double height, double radius);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

// A circle filled with the colour: the background of a round icon.
void fillCircle(cairo_t* cr, double cx, double cy, double radius, Rgb color);

} // namespace tools
