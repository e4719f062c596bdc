// Builds the feedback screen's images in the resources folder: the two avatars, emoji of Debian's
// libjs-emojify on a round tint, and the voice message's play image, drawn with cairo. Each at 1x
// and 2x.
//
//   make_feedback_images <emoji folder> <resources folder>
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

// A 30-point avatar: the emoji at four fifths of the size over a circle of the tint.
bool makeAvatar(const std::string& emojiPath, tools::Rgb tint, const std::string& folder,
                const std::string& name) {
    bool read = true;
    bool written = tools::writeScaledPng(folder, name, 30, 30, {1, 2}, [&](cairo_t* cr) {
        tools::fillCircle(cr, 15, 15, 15, tint);
        read = tools::paintPngInSquare(cr, emojiPath, 3, 3, 24) && read;
    });
    return read && written;
}

// A 20-point loudspeaker with two sound waves, for a voice message's bubble.
bool makePlayImage(const std::string& folder, const std::string& name) {
    return tools::writeScaledPng(folder, name, 20, 20, {1, 2}, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.33, 0.36, 0.40);
        // The speaker: a box and its cone.
        cairo_move_to(cr, 2, 7.5);
        cairo_line_to(cr, 5.5, 7.5);
        cairo_line_to(cr, 10, 3.5);
        cairo_line_to(cr, 10, 16.5);
        cairo_line_to(cr, 5.5, 12.5);
        cairo_line_to(cr, 2, 12.5);
        cairo_close_path(cr);
        cairo_fill(cr);
        // The waves.
        cairo_set_line_width(cr, 1.6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (double radius : {3.5, 7.0}) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, 10.5, 10, radius, -M_PI / 4, M_PI / 4);
        }
        cairo_stroke(cr);
    });
}

} // namespace

int main(int argc, char** argv) {
    return tools::runGenerator(
        argc, argv, {"<emoji folder>", "<resources folder>"}, [](const std::vector<std::string>& arguments) {
            const std::string& emoji = arguments[0];
            const std::string& resources = arguments[1];
            bool ok = makeAvatar(emoji + "/bear.png", {0.99, 0.87, 0.67}, resources, "demo-avatar-dovu");
            ok = makeAvatar(emoji + "/hamster.png", {0.74, 0.88, 0.98}, resources, "demo-avatar-mirt") && ok;
            return makePlayImage(resources, "umeng_fb_audio_play_default") && ok;
        });
}
