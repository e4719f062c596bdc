/*
 * Wraps a cairo image surface and its context in a private State that the context owns. The
 * constructor sizes the surface in pixels and scales the cairo transform, so drawing calls take
 * points. When the size is refused or the surface cannot be made, State keeps null pointers:
 * drawImage and fillRect then do nothing, and image() returns null.
 */
#include "platform/gfx/ImageContext.h"

#include "platform/gfx/DecodeLimits.h"
#include "platform/gfx/ImageDrawing.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <vector>

namespace gfx {

struct ImageContext::State {
    cairo_surface_t* surface = nullptr;
    cairo_t* cairo = nullptr;
    int width = 0;
    int height = 0;
    double scale = 1;
    bool opaque = false;

    // The context goes before the surface it draws on; either pointer is null when construction
    // stopped early.
    ~State() {
        if (cairo)
            cairo_destroy(cairo);
        if (surface)
            cairo_surface_destroy(surface);
    }
};

namespace {

// Turns points into whole pixels, rounding up: 10.3 points at scale 2 is 20.6, so 21 pixels.
// Results that are zero, negative, non-finite or past maxDimension give 0.
int pixelExtent(double points, double scale) {
    double pixels = points * scale;
    if (!std::isfinite(pixels) || pixels <= 0 || pixels > double(DecodeLimits::maxDimension))
        return 0;
    // Tolerate the last bit of floating-point error before rounding up (30 * 2.0000001 is 60).
    return static_cast<int>(std::ceil(pixels - 1e-6));
}

} // namespace

ImageContext::ImageContext(Size size, Opacity opacity, double scale) : m_state(std::make_unique<State>()) {
    m_state->scale = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    m_state->opaque = opacity == Opacity::Opaque;
    m_state->width = pixelExtent(size.width, m_state->scale);
    m_state->height = pixelExtent(size.height, m_state->scale);
    if (!DecodeLimits::allows(std::uint64_t(m_state->width), std::uint64_t(m_state->height)))
        return;
    // An opaque context uses RGB24, which has no alpha to blend; image() later sets the top byte.
    cairo_surface_t* surface = cairo_image_surface_create(
        m_state->opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, m_state->width, m_state->height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    m_state->surface = surface;
    m_state->cairo = cairo_create(surface);
    cairo_scale(m_state->cairo, m_state->scale, m_state->scale);
}

ImageContext::~ImageContext() = default;

void ImageContext::drawImage(const Image& image, Rect rect) {
    if (m_state->cairo)
        gfx::drawImage(m_state->cairo, image, rect);
}

void ImageContext::fillRect(Rect rect, Color color) {
    cairo_t* cr = m_state->cairo;
    if (!cr || !rect.isFinite() || rect.isEmpty())
        return;
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_fill(cr);
}

std::shared_ptr<Image> ImageContext::image() const {
    if (!m_state->surface)
        return nullptr;
    // Flushing makes cairo finish any pending drawing into the memory read below. Rows are copied
    // one at a time, stepping by the surface's own stride, while the image packs its rows at width
    // times 4 bytes.
    cairo_surface_flush(m_state->surface);
    const unsigned char* data = cairo_image_surface_get_data(m_state->surface);
    int stride = cairo_image_surface_get_stride(m_state->surface);
    std::size_t w = std::size_t(m_state->width);
    std::vector<std::uint32_t> pixels(w * std::size_t(m_state->height));
    for (int y = 0; y < m_state->height; ++y)
        std::memcpy(pixels.data() + y * w, data + std::size_t(y) * stride, w * 4);
    if (m_state->opaque) {
        // RGB24 leaves the top byte undefined.
        for (auto& p : pixels)
            p |= 0xff000000u;
    }
    return Image::fromPixels(m_state->width, m_state->height, std::move(pixels), m_state->scale);
}

} // namespace gfx
