// Builds the share panel's button images in the resources folder: WeChat (a pair of chat
// bubbles on green), QQ (a penguin on blue) and copy (two pages on orange), each as a round
// 70-point icon and as its grey "_unable" form, drawn with cairo at 1x, 2x and 3x.
//
//   make_share_images <resources folder>
//
// Rerunning it rebuilds the same files.

#include "tools/ImageWriter.h"

#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr double side = 70;

struct Rgb {
    double red, green, blue;
};

enum class Look { Normal, Unable };

// The unable form paints every colour as a light grey of its brightness, so shapes stay apart.
void setColor(cairo_t* cr, Rgb color, Look look) {
    if (look == Look::Normal) {
        cairo_set_source_rgb(cr, color.red, color.green, color.blue);
        return;
    }
    double luminance = 0.3 * color.red + 0.59 * color.green + 0.11 * color.blue;
    double grey = 0.55 + 0.45 * luminance;
    cairo_set_source_rgb(cr, grey, grey, grey);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void disc(cairo_t* cr, Rgb color, Look look) {
    cairo_arc(cr, side / 2, side / 2, side / 2 - 1, 0, 2 * M_PI);
    setColor(cr, color, look);
    cairo_fill(cr);
}

const Rgb white{1, 1, 1};
const Rgb weChatGreen{0.03, 0.76, 0.38};
const Rgb qqBlue{0.07, 0.70, 0.96};
const Rgb copyOrange{0.98, 0.60, 0.13};

// A chat bubble: an oval with a short tail towards the given side.
void bubble(cairo_t* cr, double cx, double cy, double rx, double ry, double tailDirection) {
    ellipse(cr, cx, cy, rx, ry);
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
    setColor(cr, weChatGreen, look);
    for (double x : {23.5, 34.5})
        ellipse(cr, x, 26.5, 2, 2);
    for (double x : {39, 48})
        ellipse(cr, x, 38.5, 1.6, 1.6);
    cairo_fill(cr);
}

void drawQQ(cairo_t* cr, Look look) {
    const Rgb body{0.12, 0.12, 0.14};
    const Rgb beak{1.0, 0.74, 0.10};
    const Rgb scarf{0.90, 0.16, 0.16};
    disc(cr, qqBlue, look);
    // Feet under the body.
    setColor(cr, beak, look);
    ellipse(cr, 28, 56, 6, 2.8);
    ellipse(cr, 42, 56, 6, 2.8);
    cairo_fill(cr);
    // Head and body, one dark shape.
    setColor(cr, body, look);
    ellipse(cr, 35, 25, 11.5, 11);
    ellipse(cr, 35, 42, 14, 14);
    cairo_fill(cr);
    // Flippers.
    ellipse(cr, 21.5, 43, 3.5, 8);
    ellipse(cr, 48.5, 43, 3.5, 8);
    cairo_fill(cr);
    // Belly and eyes.
    setColor(cr, white, look);
    ellipse(cr, 35, 45, 9.5, 10);
    ellipse(cr, 31, 23, 3.2, 4);
    ellipse(cr, 39, 23, 3.2, 4);
    cairo_fill(cr);
    setColor(cr, body, look);
    ellipse(cr, 31.8, 23.8, 1.5, 2);
    ellipse(cr, 38.2, 23.8, 1.5, 2);
    cairo_fill(cr);
    // Beak and scarf.
    setColor(cr, beak, look);
    ellipse(cr, 35, 29.5, 4.5, 2.4);
    cairo_fill(cr);
    setColor(cr, scarf, look);
    roundedRect(cr, 23, 33, 24, 4, 2);
    cairo_fill(cr);
    roundedRect(cr, 40, 33, 4.5, 10, 2);
    cairo_fill(cr);
}

void drawCopy(cairo_t* cr, Look look) {
    disc(cr, copyOrange, look);
    // The page behind, outlined; the page in front, filled, with lines of text.
    setColor(cr, white, look);
    cairo_set_line_width(cr, 3);
    roundedRect(cr, 20.5, 16.5, 20, 26, 3);
    cairo_stroke(cr);
    roundedRect(cr, 28, 25, 22, 28, 3);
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    std::string resources = argv[1];
    bool ok = writeBoth(resources, "share_ic_wechat", drawWeChat);
    ok = writeBoth(resources, "share_ic_qq", drawQQ) && ok;
    ok = writeBoth(resources, "share_ic_copy", drawCopy) && ok;
    return ok ? 0 : 1;
}
