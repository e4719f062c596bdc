// Builds the settings screen's row icons in the resources folder: the rating row's star and the
// feedback row's speech bubble, each a white sign on a rounded tile of its colour, drawn with
// cairo at 1x, 2x and 3x.
//
//   make_settings_images <resources folder>
//
// Rerunning it rebuilds the same files.

#include "tools/CommandLine.h"
#include "tools/ImageWriter.h"
#include "tools/Shapes.h"

#include <cairo.h>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double iconSize = 24;

void roundedTile(cairo_t* cr, tools::Rgb color) {
    tools::roundedRectPath(cr, 0, 0, iconSize, iconSize, 5.5);
    tools::setSourceRgb(cr, color);
    cairo_fill(cr);
}

// A five-pointed star on an amber tile.
bool makeStar(const std::string& folder) {
    return tools::writeScaledPng(folder, "setting_img_star", iconSize, iconSize, {1, 2, 3}, [](cairo_t* cr) {
        roundedTile(cr, {1.0, 0.69, 0.13});
        const double cx = iconSize / 2, cy = iconSize / 2 + 0.8;
        const double outer = 8.2, inner = 3.4;
        for (int i = 0; i < 10; ++i) {
            double radius = i % 2 == 0 ? outer : inner;
            double angle = -M_PI / 2 + i * M_PI / 5;
            double x = cx + radius * std::cos(angle), y = cy + radius * std::sin(angle);
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    });
}

// A speech bubble with three dots on a green tile.
bool makeFeedback(const std::string& folder) {
    return tools::writeScaledPng(folder, "setting_img_feedback", iconSize, iconSize, {1, 2, 3},
                                 [](cairo_t* cr) {
                                     const tools::Rgb green{0.27, 0.72, 0.49};
                                     roundedTile(cr, green);
                                     // The bubble: a rounded box with a tail at its lower left.
                                     const double left = 5, top = 6, right = 19, bottom = 15.5, radius = 3;
                                     cairo_new_sub_path(cr);
                                     cairo_arc(cr, right - radius, top + radius, radius, -M_PI / 2, 0);
                                     cairo_arc(cr, right - radius, bottom - radius, radius, 0, M_PI / 2);
                                     cairo_line_to(cr, 10.5, bottom);
                                     cairo_line_to(cr, 7, 19);
                                     cairo_line_to(cr, 7.6, bottom);
                                     cairo_arc(cr, left + radius, bottom - radius, radius, M_PI / 2, M_PI);
                                     cairo_arc(cr, left + radius, top + radius, radius, M_PI, 3 * M_PI / 2);
                                     cairo_close_path(cr);
                                     cairo_set_source_rgb(cr, 1, 1, 1);
                                     cairo_fill(cr);
                                     // The dots, in the tile's colour.
                                     tools::setSourceRgb(cr, green);
                                     for (double x : {8.5, 12.0, 15.5}) {
                                         cairo_new_sub_path(cr);
                                         cairo_arc(cr, x, (top + bottom) / 2, 1.3, 0, 2 * M_PI);
                                     }
                                     cairo_fill(cr);
                                 });
}

} // namespace

int main(int argc, char** argv) {
    return tools::runGenerator(argc, argv, {"<resources folder>"},
                               [](const std::vector<std::string>& arguments) {
                                   const std::string& resources = arguments[0];
                                   bool ok = makeStar(resources);
                                   return makeFeedback(resources) && ok;
                               });
}
