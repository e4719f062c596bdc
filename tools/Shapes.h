#pragma once

typedef struct _cairo cairo_t;

namespace tools {

struct Rgb {
    double red, green, blue;
};

void setSourceRgb(cairo_t* cr, Rgb color);

// Paths, each a sub-path of its own; nothing is drawn.
void roundedRectPath(cairo_t* cr, double x, double y, double width, double height, double radius);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

// A circle filled with the colour: the background of a round icon.
void fillCircle(cairo_t* cr, double cx, double cy, double radius, Rgb color);

} // namespace tools
