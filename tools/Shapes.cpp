/*
 * Cairo path and fill helpers, all taking colours as the Rgb type declared alongside them.
 */
#include "tools/Shapes.h"

#include <cairo.h>
#include <cmath>

namespace tools {

void setSourceRgb(cairo_t* cr, Rgb color) {
    cairo_set_source_rgb(cr, color.red, color.green, color.blue);
}

void roundedRectPath(cairo_t* cr, double x, double y, double width, double height, double radius) {
    // The new sub-path keeps a line from joining any earlier current point; cairo_arc links each
    // corner to the previous one with a straight side, so the radius must not exceed half the
    // width or height.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The scale applies only while the arc is added; restoring the matrix keeps later strokes'
    // line width unstretched.
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void fillCircle(cairo_t* cr, double cx, double cy, double radius, Rgb color) {
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    setSourceRgb(cr, color);
    cairo_fill(cr);
}

} // namespace tools
