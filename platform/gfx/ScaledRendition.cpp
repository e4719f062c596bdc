/*
 * Keeps an image pre-scaled to the device pixels it covers in a cairo ARGB surface, remembered by
 * a weak pointer to the image and the pixel size. draw() derives the device rectangle from the
 * context's matrix; when the image qualifies, it redraws the surface only if the image or size
 * changed, then copies it at a rounded device position under an identity matrix. Otherwise it lets
 * go of the kept surface and draws directly.
 */
#include "platform/gfx/ScaledRendition.h"

#include "platform/gfx/ImageDrawing.h"

#include <cairo.h>
#include <cmath>

namespace gfx {

namespace {

// A screenful at the largest scale; a larger rendition would cost more memory than it saves time.
constexpr double largestKeptPixels = 1242.0 * 2688.0;

// Within 1e-6 of an integer: 99.9999995 counts as whole, 99.5 does not.
bool whole(double value) {
    return std::isfinite(value) && std::abs(value - std::round(value)) < 1e-6;
}

} // namespace

ScaledRendition::~ScaledRendition() {
    clear();
}

void ScaledRendition::clear() {
    if (m_surface)
        cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    m_source.reset();
    m_width = m_height = 0;
}

void ScaledRendition::draw(cairo_t* cairo, const std::shared_ptr<const Image>& image, Rect rect) {
    if (!image)
        return;
    cairo_matrix_t m;
    cairo_get_matrix(cairo, &m);
    // Only scale and offset are used, which holds because keepable requires no shear or rotation.
    double x = m.xx * rect.x() + m.x0, y = m.yy * rect.y() + m.y0;
    double w = m.xx * rect.width(), h = m.yy * rect.height();
    bool scaled = w != image->pixelWidth() || h != image->pixelHeight();
    bool keepable = m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0 && std::isfinite(x) && std::isfinite(y) &&
                    whole(w) && whole(h) && w >= 1 && h >= 1 && w * h <= largestKeptPixels &&
                    !image->isResizable() && !image->isEmpty();
    if (!scaled || !keepable) {
        clear();
        drawImage(cairo, *image, rect);
        return;
    }
    int width = int(std::lround(w)), height = int(std::lround(h));
    auto source = m_source.lock();
    // A freed image locks to null, compares unequal, and forces a new rendition.
    if (source != image || width != m_width || height != m_height) {
        // The next frame of a GIF is the same size: its rendition takes the last one's pixels.
        cairo_surface_t* surface = m_surface && width == m_width && height == m_height
                                       ? cairo_surface_reference(m_surface)
                                       : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        // After the surface is referenced, so the reused surface survives the destroy in clear().
        clear();
        cairo_t* scaling = cairo_create(surface);
        // Wipes any reused pixels before the new image is painted over them.
        cairo_set_operator(scaling, CAIRO_OPERATOR_CLEAR);
        cairo_paint(scaling);
        cairo_set_operator(scaling, CAIRO_OPERATOR_OVER);
        drawImage(scaling, *image, {0, 0, double(width), double(height)});
        cairo_destroy(scaling);
        cairo_surface_flush(surface);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            drawImage(cairo, *image, rect);
            return;
        }
        m_surface = surface;
        m_source = image;
        m_width = width;
        m_height = height;
    }
    cairo_save(cairo);
    cairo_identity_matrix(cairo);
    // Whole device pixels, so the copy maps one pixel to one pixel without filtering.
    double left = std::round(x), top = std::round(y);
    cairo_set_source_surface(cairo, m_surface, left, top);
    cairo_new_path(cairo);
    cairo_rectangle(cairo, left, top, width, height);
    cairo_fill(cairo);
    cairo_restore(cairo);
}

} // namespace gfx
