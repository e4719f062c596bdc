/*
 * Draws an image through cairo. piecesForDrawing splits it into pairs of source and destination
 * rectangles, and each destination is filled with its source stretched to fit. The image's pixels
 * are wrapped in a cairo surface only for the length of the call.
 */
#include "platform/gfx/ImageDrawing.h"

#include "platform/gfx/ImagePieces.h"

#include <cairo.h>
#include <cstdint>

namespace gfx {

void drawImage(cairo_t* cairo, const Image& image, Rect rect) {
    auto pieces = piecesForDrawing(image, rect);
    if (pieces.empty())
        return;
    int w = image.pixelWidth(), h = image.pixelHeight();
    // Cairo only reads a source surface; the image itself stays immutable.
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels())), CAIRO_FORMAT_ARGB32, w,
        h, w * 4);
    if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(source);
        return;
    }
    bool whole = pieces.size() == 1;
    for (const ImagePiece& piece : pieces) {
        const Rect& from = piece.source;
        const Rect& to = piece.destination;
        // A piece is padded at its own edges, so stretching it never blends in its neighbours.
        cairo_surface_t* part = whole ? cairo_surface_reference(source)
                                      : cairo_surface_create_for_rectangle(source, from.x(), from.y(),
                                                                           from.width(), from.height());
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
        cairo_matrix_t matrix;
        // The pattern matrix maps destination points back to source pixels. A piece 10 pixels wide
        // drawn 20 wide at x 5 sends x 25 to (25 - 5) * 10 / 20 = 10, which is its right edge.
        cairo_matrix_init_scale(&matrix, from.width() / to.width(), from.height() / to.height());
        cairo_matrix_translate(&matrix, -to.x(), -to.y());
        cairo_pattern_set_matrix(pattern, &matrix);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_set_source(cairo, pattern);
        cairo_new_path(cairo);
        cairo_rectangle(cairo, to.x(), to.y(), to.width(), to.height());
        cairo_fill(cairo);
        cairo_pattern_destroy(pattern);
        cairo_surface_destroy(part);
    }
    // Replacing the source drops the context's last reference to the pattern over the image's
    // pixels. After the call, no cairo object refers to those pixels.
    cairo_set_source_rgba(cairo, 0, 0, 0, 0);
    cairo_surface_destroy(source);
}

} // namespace gfx
