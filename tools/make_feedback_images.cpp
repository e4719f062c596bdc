// Builds the feedback screen's images in the resources folder: the two avatars, emoji of Debian's
// libjs-emojify on a round tint, and the voice message's play image, drawn with cairo. Each at 1x
// and 2x.
//
//   make_feedback_images <emoji folder> <resources folder>
//
// Rerunning it rebuilds the same files.

#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

struct Tint {
    double red, green, blue;
};

bool writePng(cairo_surface_t* surface, const std::string& path) {
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

std::string variant(const std::string& folder, const std::string& name, int scale) {
    return folder + "/" + name + (scale > 1 ? "@" + std::to_string(scale) + "x" : "") + ".png";
}

// A 30-point avatar: the emoji at four fifths of the size over a circle of the tint.
bool makeAvatar(const std::string& emojiPath, Tint tint, const std::string& folder, const std::string& name) {
    cairo_surface_t* emoji = cairo_image_surface_create_from_png(emojiPath.c_str());
    if (cairo_surface_status(emoji) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot read %s\n", emojiPath.c_str());
        cairo_surface_destroy(emoji);
        return false;
    }
    bool ok = true;
    for (int scale : {1, 2}) {
        int size = 30 * scale;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(surface);
        cairo_arc(cr, size / 2.0, size / 2.0, size / 2.0, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, tint.red, tint.green, tint.blue);
        cairo_fill(cr);

        double drawn = size * 0.8;
        double factor = drawn / cairo_image_surface_get_width(emoji);
        cairo_translate(cr, (size - drawn) / 2, (size - drawn) / 2);
        cairo_scale(cr, factor, factor);
        cairo_set_source_surface(cr, emoji, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
        cairo_paint(cr);
        cairo_destroy(cr);
        ok = writePng(surface, variant(folder, name, scale)) && ok;
        cairo_surface_destroy(surface);
    }
    cairo_surface_destroy(emoji);
    return ok;
}

// A 20-point loudspeaker with two sound waves, for a voice message's bubble.
bool makePlayImage(const std::string& folder, const std::string& name) {
    bool ok = true;
    for (int scale : {1, 2}) {
        int size = 20 * scale;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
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
        cairo_destroy(cr);
        ok = writePng(surface, variant(folder, name, scale)) && ok;
        cairo_surface_destroy(surface);
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <emoji folder> <resources folder>\n", argv[0]);
        return 2;
    }
    std::string emoji = argv[1];
    std::string resources = argv[2];
    bool ok = makeAvatar(emoji + "/bear.png", {0.99, 0.87, 0.67}, resources, "demo-avatar-dovu");
    ok = makeAvatar(emoji + "/hamster.png", {0.74, 0.88, 0.98}, resources, "demo-avatar-mirt") && ok;
    ok = makePlayImage(resources, "umeng_fb_audio_play_default") && ok;
    return ok ? 0 : 1;
}
