/*
 * Draws images with cairo and saves them as PNG: writePng renders one file from a drawing
 * callback, writeScaledPng calls it once per scale with the file name and pixel size taken from
 * the scale, and paintPngInSquare lets a drawing include an existing PNG.
 */
#include "tools/ImageWriter.h"

#include <cairo.h>
#include <cmath>
#include <cstdio>

namespace tools {

bool writePng(const std::string& path, int width, int height, double scale,
              const std::function<void(cairo_t*)>& draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    draw(cr);
    // The context is destroyed and the surface flushed before saving so every drawing operation
    // has reached the pixels.
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    if (!ok)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    cairo_surface_destroy(surface);
    return ok;
}

bool writeScaledPng(const std::string& folder, const std::string& name, double width, double height,
                    std::initializer_list<int> scales, const std::function<void(cairo_t*)>& draw) {
    bool ok = true;
    for (int scale : scales) {
        std::string path = folder + "/" + name;
        if (scale > 1)
            path.append("@").append(std::to_string(scale)).append("x");
        path += ".png";
        // writePng runs before ok is read, so one failed scale does not skip the later ones.
        ok = writePng(path, static_cast<int>(std::lround(width * scale)),
                      static_cast<int>(std::lround(height * scale)), scale, draw) &&
             ok;
    }
    return ok;
}

bool paintPngInSquare(cairo_t* cr, const std::string& path, double x, double y, double size) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    bool ok = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(image) > 0;
    if (ok) {
        // Only the width sets the factor, so a non-square image keeps its aspect ratio and can
        // reach past the square vertically; the width check above prevents a division by zero.
        double factor = size / cairo_image_surface_get_width(image);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, factor, factor);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
        cairo_paint(cr);
        cairo_restore(cr);
    } else {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
    }
    cairo_surface_destroy(image);
    return ok;
}

} // namespace tools
