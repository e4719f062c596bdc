// Builds the app's icon in the resources folder, as a desktop's icon theme lays icons out:
// icons/hicolor/<N>x<N>/apps/io.github.stickers.Stickers.png for the usual sizes. A cream sticker
// with a smiling face and a peeled corner on a lime tile, in the colours of the app's screens,
// drawn with cairo at each size.
//
//   make_app_icon <resources folder>
//
// Rerunning it rebuilds the same files.

#include "tools/CommandLine.h"
#include "tools/ImageWriter.h"
#include "tools/Shapes.h"

#include <cairo.h>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

const char* const iconName = "io.github.stickers.Stickers";
const int sizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

// Drawn on a 64-unit square.
constexpr double canvas = 64;

tools::Rgb mix(tools::Rgb a, tools::Rgb b, double t) {
    return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t};
}

void drawIcon(cairo_t* cr) {
    // The tile, with the margin icon themes leave around an app's icon.
    tools::roundedRectPath(cr, 4, 4, 56, 56, 13);
    tools::setSourceRgb(cr, tools::lime);
    cairo_fill(cr);

    // The sticker, tilted a little, its lower right corner peeled back.
    constexpr double half = 18, radius = 8, peel = 11;
    cairo_save(cr);
    cairo_translate(cr, 32, 32);
    cairo_rotate(cr, -8 * M_PI / 180);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    cairo_move_to(cr, -half + radius, -half);
    cairo_arc(cr, half - radius, -half + radius, radius, -M_PI / 2, 0);
    cairo_line_to(cr, half, half - peel);
    cairo_line_to(cr, half - peel, half);
    cairo_arc(cr, -half + radius, half - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, -half + radius, -half + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    tools::setSourceRgb(cr, tools::cream);
    cairo_fill_preserve(cr);
    tools::setSourceRgb(cr, tools::olive);
    cairo_stroke(cr);

    // The peeled corner folded over: the cut corner mirrored across the cut.
    cairo_move_to(cr, half, half - peel);
    cairo_line_to(cr, half - peel, half);
    cairo_line_to(cr, half - peel, half - peel);
    cairo_close_path(cr);
    tools::setSourceRgb(cr, mix(tools::cream, tools::olive, 0.3));
    cairo_fill_preserve(cr);
    tools::setSourceRgb(cr, tools::olive);
    cairo_stroke(cr);

    // The face.
    tools::fillCircle(cr, -7, -5, 2.8, tools::darkOlive);
    tools::fillCircle(cr, 6, -5, 2.8, tools::darkOlive);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, -1, -2, 9, 30 * M_PI / 180, 150 * M_PI / 180);
    tools::setSourceRgb(cr, tools::darkOlive);
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace

int main(int argc, char** argv) {
    return tools::runGenerator(
        argc, argv, {"<resources folder>"}, [](const std::vector<std::string>& arguments) {
            bool ok = true;
            for (int size : sizes) {
                std::string side = std::to_string(size);
                std::string folder = arguments[0] + "/icons/hicolor/" + side + "x" + side + "/apps";
                std::error_code error;
                std::filesystem::create_directories(folder, error);
                ok = tools::writePng(folder + "/" + iconName + ".png", size, size, size / canvas, drawIcon) &&
                     ok;
            }
            return ok;
        });
}
