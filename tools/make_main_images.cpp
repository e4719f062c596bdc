// Builds the main screen's and the first-run guide's images in the resources folder, drawn with
// cairo at 1x, 2x and 3x: the halves of the tab switch (current, other and other pressed, left
// and right; the app stretches their 2 x 2-point centres), the settings button's gear (normal and
// pressed) and the guide's four pictures, which show stickers of the sample packs.
//
//   make_main_images <resources folder>
//
// The sample packs must be in the folder (make_sample_packs). Rerunning it rebuilds the same
// files.

#include "tools/CommandLine.h"
#include "tools/ImageWriter.h"
#include "tools/Shapes.h"

#include <cairo.h>
#include <cmath>
#include <string>
#include <vector>

namespace {

const std::initializer_list<int> scales{1, 2, 3};

using tools::cream;
using tools::darkOlive;
using tools::lime;
using tools::olive;
const tools::Rgb wechatGreen{0.16, 0.73, 0.36};
const tools::Rgb qqBlue{0.13, 0.59, 0.95};
const tools::Rgb grey{0.62, 0.62, 0.58};

constexpr double tabWidth = 16, tabHeight = 30, tabRadius = 6, tabLine = 1;

enum class Side { Left, Right };

// One half of the switch: rounded on its outer side, square where the halves meet; a line all
// round, which the left half leaves out at its inner edge so that the two share one line.
bool makeTab(const std::string& folder, const std::string& name, Side side, tools::Rgb fill) {
    return tools::writeScaledPng(folder, name, tabWidth, tabHeight, scales, [=](cairo_t* cr) {
        double inset = tabLine / 2;
        // A rounded box twice as wide, cut in half: the outer corners round, the inner square.
        double x = side == Side::Left ? inset : -tabWidth - inset;
        double width = 2 * tabWidth;
        if (side == Side::Left)
            width += tabLine; // its inner edge lies outside the image
        cairo_rectangle(cr, 0, 0, tabWidth, tabHeight);
        cairo_clip(cr);
        tools::roundedRectPath(cr, x, inset, width - tabLine, tabHeight - tabLine, tabRadius);
        tools::setSourceRgb(cr, fill);
        cairo_fill_preserve(cr);
        tools::setSourceRgb(cr, olive);
        cairo_set_line_width(cr, tabLine);
        cairo_stroke(cr);
    });
}

// A gear: a toothed ring with a hole.
bool makeGear(const std::string& folder, const std::string& name, tools::Rgb colour) {
    constexpr double size = 24;
    return tools::writeScaledPng(folder, name, size, size, scales, [=](cairo_t* cr) {
        const double c = size / 2, outer = 10, inner = 7.6, hole = 3.4;
        const int teeth = 8;
        for (int i = 0; i < teeth * 2; ++i) {
            double a0 = (i - 0.5) * M_PI / teeth, a1 = (i + 0.5) * M_PI / teeth;
            double r = i % 2 == 0 ? outer : inner;
            if (i == 0)
                cairo_move_to(cr, c + r * std::cos(a0), c + r * std::sin(a0));
            else
                cairo_line_to(cr, c + r * std::cos(a0), c + r * std::sin(a0));
            cairo_arc(cr, c, c, r, a0, a1);
        }
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, c, c, hole, 2 * M_PI, 0);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        tools::setSourceRgb(cr, colour);
        cairo_fill(cr);
    });
}

constexpr double pictureSize = 220;

// A cream tile with a sticker of the sample packs on it.
bool stickerTile(cairo_t* cr, const std::string& resources, const std::string& sticker, double x, double y,
                 double size) {
    tools::roundedRectPath(cr, x, y, size, size, size * 0.16);
    tools::setSourceRgb(cr, cream);
    cairo_fill(cr);
    double margin = size * 0.12;
    return tools::paintPngInSquare(cr, resources + "/表情包/" + sticker, x + margin, y + margin,
                                   size - 2 * margin);
}

// A round button of the share panel: a coloured disc with a white sign.
void shareDisc(cairo_t* cr, double cx, double cy, double r, tools::Rgb colour) {
    tools::fillCircle(cr, cx, cy, r, colour);
}

bool makeGuidePictures(const std::string& resources) {
    bool ok = true;
    // Browsing packs: four packs' tiles in a grid.
    ok = tools::writeScaledPng(
             resources, "guide_img_browse", pictureSize, pictureSize, scales,
             [&](cairo_t* cr) {
                 const char* stickers[] = {"笑脸/2.png", "动物/6.png", "手势/8.png", "美食/12.png"};
                 for (int i = 0; i < 4; ++i)
                     ok = stickerTile(cr, resources, stickers[i], 14 + (i % 2) * 104, 14 + (i / 2) * 104,
                                      88) &&
                          ok;
             }) &&
         ok;
    // Sending: a sticker tapped, then WeChat and QQ below it.
    ok = tools::writeScaledPng(resources, "guide_img_send", pictureSize, pictureSize, scales,
                               [&](cairo_t* cr) {
                                   ok = stickerTile(cr, resources, "笑脸/6.png", 50, 10, 120) && ok;
                                   // The finger's touch: a lime ring on the tile's corner.
                                   cairo_arc(cr, 155, 115, 16, 0, 2 * M_PI);
                                   tools::setSourceRgb(cr, lime);
                                   cairo_set_line_width(cr, 4);
                                   cairo_stroke(cr);
                                   tools::fillCircle(cr, 155, 115, 8, lime);
                                   shareDisc(cr, 70, 178, 24, wechatGreen);
                                   shareDisc(cr, 150, 178, 24, qqBlue);
                                   // WeChat's two bubbles, QQ's penguin-round head: simple signs.
                                   cairo_set_source_rgb(cr, 1, 1, 1);
                                   tools::ellipsePath(cr, 64, 174, 10, 8);
                                   cairo_fill(cr);
                                   tools::setSourceRgb(cr, wechatGreen);
                                   tools::ellipsePath(cr, 76, 183, 9, 7.5);
                                   cairo_fill(cr);
                                   cairo_set_source_rgb(cr, 1, 1, 1);
                                   tools::ellipsePath(cr, 76, 183, 7.5, 6);
                                   cairo_fill(cr);
                                   tools::ellipsePath(cr, 150, 176, 8, 11);
                                   cairo_fill(cr);
                               }) &&
         ok;
    // Copying: two sheets (the copy sign) and a chat bubble holding the sticker.
    ok = tools::writeScaledPng(
             resources, "guide_img_copy", pictureSize, pictureSize, scales,
             [&](cairo_t* cr) {
                 cairo_set_line_width(cr, 4);
                 tools::roundedRectPath(cr, 20, 20, 62, 76, 10);
                 tools::setSourceRgb(cr, grey);
                 cairo_stroke(cr);
                 tools::roundedRectPath(cr, 38, 38, 62, 76, 10);
                 tools::setSourceRgb(cr, lime);
                 cairo_fill(cr);
                 // The bubble, with its tail at the lower right.
                 tools::roundedRectPath(cr, 86, 92, 118, 100, 18);
                 tools::setSourceRgb(cr, cream);
                 cairo_fill(cr);
                 cairo_move_to(cr, 184, 188);
                 cairo_line_to(cr, 210, 208);
                 cairo_line_to(cr, 168, 192);
                 cairo_close_path(cr);
                 cairo_fill(cr);
                 ok = tools::paintPngInSquare(cr, resources + "/表情包/动物/2.png", 111, 98, 88) && ok;
             }) &&
         ok;
    // Recent stickers: a clock over a row of the latest ones.
    ok = tools::writeScaledPng(resources, "guide_img_recent", pictureSize, pictureSize, scales,
                               [&](cairo_t* cr) {
                                   tools::fillCircle(cr, 110, 62, 48, lime);
                                   tools::fillCircle(cr, 110, 62, 40, cream);
                                   tools::setSourceRgb(cr, darkOlive);
                                   cairo_set_line_width(cr, 5);
                                   cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                                   cairo_move_to(cr, 110, 62);
                                   cairo_line_to(cr, 110, 36);
                                   cairo_move_to(cr, 110, 62);
                                   cairo_line_to(cr, 128, 72);
                                   cairo_stroke(cr);
                                   const char* stickers[] = {"美食/2.png", "笑脸/14.png", "手势/6.png"};
                                   for (int i = 0; i < 3; ++i)
                                       ok =
                                           stickerTile(cr, resources, stickers[i], 8 + i * 72, 136, 60) && ok;
                               }) &&
         ok;
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    return tools::runGenerator(
        argc, argv, {"<resources folder>"}, [](const std::vector<std::string>& arguments) {
            const std::string& resources = arguments[0];
            bool ok = true;
            for (Side side : {Side::Left, Side::Right}) {
                std::string half = side == Side::Left ? "left" : "right";
                ok = makeTab(resources, "tab_img_check_" + half, side, cream) && ok;
                ok = makeTab(resources, "tab_img_uncheck_" + half, side, olive) && ok;
                ok = makeTab(resources, "tab_img_uncheck_" + half + "_press", side, darkOlive) && ok;
            }
            ok = makeGear(resources, "main_img_setting", darkOlive) && ok;
            ok = makeGear(resources, "main_img_setting_press", olive) && ok;
            return makeGuidePictures(resources) && ok;
        });
}
