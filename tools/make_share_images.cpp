// Builds the share panel's button images in the resources folder: WeChat (a pair of chat
// bubbles on green), QQ (a penguin on blue) and copy (two pages on orange), each as a round
// 70-point icon and as its grey "_unable" form, drawn with cairo at 1x, 2x and 3x.
//
//   make_share_images <resources folder>
//
// Rerunning it rebuilds the same files.

#include "tools/CommandLine.h"
#include "tools/ImageWriter.h"
#include "tools/Shapes.h"

#include <cairo.h>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using tools::ellipsePath;
using tools::Rgb;
using tools::roundedRectPath;

constexpr double side = 70;

enum class Look { Normal, Unable };

// The unable form paints every colour as a light grey of its brightness, so shapes stay apart.
Rgb shown(Rgb color, Look look) {
    if (look == Look::Normal)
        return color;
    double luminance = 0.3 * color.red + 0.59 * color.green + 0.11 * color.blue;
    double grey = 0.55 + 0.45 * luminance;
    return {grey, grey, grey};
}

void setColor(cairo_t* cr, Rgb color, Look look) {
    tools::setSourceRgb(cr, shown(color, look));
}

struct Oval {
    double cx, cy, rx, ry;
};

void fillOvals(cairo_t* cr, Rgb color, Look look, std::initializer_list<Oval> ovals) {
    setColor(cr, color, look);
    for (const Oval& oval : ovals)
        ellipsePath(cr, oval.cx, oval.cy, oval.rx, oval.ry);
    cairo_fill(cr);
}

void disc(cairo_t* cr, Rgb color, Look look) {
    tools::fillCircle(cr, side / 2, side / 2, side / 2 - 1, shown(color, look));
}

const Rgb white{1, 1, 1};
const Rgb weChatGreen{0.03, 0.76, 0.38};
const Rgb qqBlue{0.07, 0.70, 0.96};
const Rgb copyOrange{0.98, 0.60, 0.13};

// A chat bubble: an oval with a short tail towards the given side.
void bubble(cairo_t* cr, double cx, double cy, double rx, double ry, double tailDirection) {
    ellipsePath(cr, cx, cy, rx, ry);
    double baseX = cx + tailDirection * rx * 0.45;
    double baseY = cy + ry * 0.75;
    cairo_move_to(cr, baseX - 4, baseY - 1);
    cairo_line_to(cr, baseX + tailDirection * 6, baseY + 7);
    cairo_line_to(cr, baseX + 4, baseY - 1);
    cairo_close_path(cr);
}

void drawWeChat(cairo_t* cr, Look look) {
    disc(cr, weChatGreen, look);
    // The larger bubble behind, the smaller in front with a green rim that parts the two.
    bubble(cr, 29, 31, 16, 13.5, -1);
    setColor(cr, white, look);
    cairo_fill(cr);
    bubble(cr, 43.5, 41.5, 13, 11, 1);
    setColor(cr, weChatGreen, look);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    setColor(cr, white, look);
    cairo_fill(cr);
    // Eyes.
    fillOvals(cr, weChatGreen, look,
              {{23.5, 26.5, 2, 2}, {34.5, 26.5, 2, 2}, {39, 38.5, 1.6, 1.6}, {48, 38.5, 1.6, 1.6}});
}

void drawQQ(cairo_t* cr, Look look) {
    const Rgb body{0.12, 0.12, 0.14};
    const Rgb beak{1.0, 0.74, 0.10};
    const Rgb scarf{0.90, 0.16, 0.16};
    disc(cr, qqBlue, look);
    // Feet under the body.
    fillOvals(cr, beak, look, {{28, 56, 6, 2.8}, {42, 56, 6, 2.8}});
    // Head and body, one dark shape; then the flippers.
    fillOvals(cr, body, look, {{35, 25, 11.5, 11}, {35, 42, 14, 14}});
    fillOvals(cr, body, look, {{21.5, 43, 3.5, 8}, {48.5, 43, 3.5, 8}});
    // Belly and eyes.
    fillOvals(cr, white, look, {{35, 45, 9.5, 10}, {31, 23, 3.2, 4}, {39, 23, 3.2, 4}});
    fillOvals(cr, body, look, {{31.8, 23.8, 1.5, 2}, {38.2, 23.8, 1.5, 2}});
    // Beak and scarf.
    fillOvals(cr, beak, look, {{35, 29.5, 4.5, 2.4}});
    setColor(cr, scarf, look);
    roundedRectPath(cr, 23, 33, 24, 4, 2);
    cairo_fill(cr);
    roundedRectPath(cr, 40, 33, 4.5, 10, 2);
    cairo_fill(cr);
}

void drawCopy(cairo_t* cr, Look look) {
    disc(cr, copyOrange, look);
    // The page behind, outlined; the page in front, filled, with lines of text.
    setColor(cr, white, look);
    cairo_set_line_width(cr, 3);
    roundedRectPath(cr, 20.5, 16.5, 20, 26, 3);
    cairo_stroke(cr);
    roundedRectPath(cr, 28, 25, 22, 28, 3);
    setColor(cr, copyOrange, look);
    cairo_stroke_preserve(cr);
    setColor(cr, white, look);
    cairo_fill(cr);
    setColor(cr, copyOrange, look);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double y : {33.0, 39.0, 45.0}) {
        cairo_move_to(cr, 33, y);
        cairo_line_to(cr, y == 45.0 ? 40 : 45, y);
    }
    cairo_stroke(cr);
}

bool writeBoth(const std::string& folder, const std::string& name,
               const std::function<void(cairo_t*, Look)>& draw) {
    bool ok = tools::writeScaledPng(folder, name, side, side, {1, 2, 3},
                                    [&](cairo_t* cr) { draw(cr, Look::Normal); });
    return tools::writeScaledPng(folder, name + "_unable", side, side, {1, 2, 3},
                                 [&](cairo_t* cr) { draw(cr, Look::Unable); }) &&
           ok;
}

} // namespace

int main(int argc, char** argv) {
    return tools::runGenerator(argc, argv, {"<resources folder>"},
                               [](const std::vector<std::string>& arguments) {
                                   const std::string& resources = arguments[0];
                                   bool ok = writeBoth(resources, "share_ic_wechat", drawWeChat);
                                   ok = writeBoth(resources, "share_ic_qq", drawQQ) && ok;
                                   return writeBoth(resources, "share_ic_copy", drawCopy) && ok;
                               });
}
