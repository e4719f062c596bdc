#include "platform/ui/GraphicsContext.h"

#include "platform/gfx/ImageDrawing.h"
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <numbers>
#include <pango/pangocairo.h>

namespace ui {

namespace {

bool drawable(const gfx::Rect& r) {
    return r.isFinite() && !r.isEmpty();
}

void setColor(cairo_t* cr, gfx::Color c) {
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

// A rectangle with corners of the radius (kept within half the shorter side) as the path.
void roundedRectPath(cairo_t* cr, gfx::Rect r, double radius) {
    radius = std::clamp(std::isfinite(radius) ? radius : 0.0, 0.0, std::min(r.width(), r.height()) / 2);
    cairo_new_path(cr);
    if (radius <= 0) {
        cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
        return;
    }
    constexpr double quarter = std::numbers::pi / 2;
    cairo_arc(cr, r.maxX() - radius, r.minY() + radius, radius, -quarter, 0);
    cairo_arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, quarter);
    cairo_arc(cr, r.minX() + radius, r.maxY() - radius, radius, quarter, 2 * quarter);
    cairo_arc(cr, r.minX() + radius, r.minY() + radius, radius, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

// Applies the matrix before the current one, unless the result could not be drawn with: cairo
// answers a singular or overflowing matrix by putting the whole context in an error state, which
// would leave the rest of the frame undrawn.
bool transformBy(cairo_t* cr, const cairo_matrix_t& matrix) {
    cairo_matrix_t combined, current;
    cairo_get_matrix(cr, &current);
    cairo_matrix_multiply(&combined, &matrix, &current);
    cairo_matrix_t inverse = combined;
    bool finite = std::isfinite(combined.xx) && std::isfinite(combined.yx) && std::isfinite(combined.xy) &&
                  std::isfinite(combined.yy) && std::isfinite(combined.x0) && std::isfinite(combined.y0);
    // cairo's own inversion of a pure scale does not look at the determinant, which may overflow.
    double determinant = combined.xx * combined.yy - combined.xy * combined.yx;
    if (!finite || !std::isfinite(determinant) || determinant == 0 ||
        cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_set_matrix(cr, &combined);
    return true;
}

} // namespace

GraphicsContext::GraphicsContext(cairo_t* cairo, double scale)
    : m_cairo(cairo), m_scale(std::isfinite(scale) && scale > 0 ? scale : 1) {
    cairo_reference(m_cairo);
}

GraphicsContext::~GraphicsContext() {
    cairo_destroy(m_cairo);
}

void GraphicsContext::save() {
    cairo_save(m_cairo);
}

void GraphicsContext::restore() {
    cairo_restore(m_cairo);
}

bool GraphicsContext::translate(double dx, double dy) {
    cairo_matrix_t matrix;
    cairo_matrix_init_translate(&matrix, dx, dy);
    return transformBy(m_cairo, matrix);
}

bool GraphicsContext::concat(const Transform& t) {
    if (t.isIdentity())
        return true;
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return transformBy(m_cairo, matrix);
}

void GraphicsContext::clipToRect(gfx::Rect rect) {
    if (!rect.isFinite())
        return;
    cairo_new_path(m_cairo);
    cairo_rectangle(m_cairo, rect.x(), rect.y(), std::max(0.0, rect.width()), std::max(0.0, rect.height()));
    cairo_clip(m_cairo);
}

void GraphicsContext::clipToRoundedRect(gfx::Rect rect, double radius) {
    if (!rect.isFinite())
        return;
    if (rect.width() <= 0 || rect.height() <= 0) {
        clipToRect({rect.origin, {0, 0}});
        return;
    }
    roundedRectPath(m_cairo, rect, radius);
    cairo_clip(m_cairo);
}

gfx::Rect GraphicsContext::clipBounds() const {
    double x1, y1, x2, y2;
    cairo_clip_extents(m_cairo, &x1, &y1, &x2, &y2);
    return {x1, y1, x2 - x1, y2 - y1};
}

bool GraphicsContext::intersectsClip(gfx::Rect rect) const {
    return drawable(rect) && !rect.intersection(clipBounds()).isEmpty();
}

void GraphicsContext::beginTransparencyLayer() {
    cairo_push_group(m_cairo);
}

void GraphicsContext::endTransparencyLayer(double alpha) {
    cairo_pop_group_to_source(m_cairo);
    cairo_paint_with_alpha(m_cairo, std::clamp(std::isfinite(alpha) ? alpha : 1.0, 0.0, 1.0));
    // The group stays the source until the next one is set; let it go now.
    cairo_set_source_rgba(m_cairo, 0, 0, 0, 0);
}

void GraphicsContext::fillRect(gfx::Rect rect, gfx::Color color) {
    if (!drawable(rect) || color.alpha <= 0)
        return;
    setColor(m_cairo, color);
    cairo_new_path(m_cairo);
    cairo_rectangle(m_cairo, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_fill(m_cairo);
}

void GraphicsContext::fillRoundedRect(gfx::Rect rect, double radius, gfx::Color color) {
    if (!drawable(rect) || color.alpha <= 0)
        return;
    setColor(m_cairo, color);
    roundedRectPath(m_cairo, rect, radius);
    cairo_fill(m_cairo);
}

void GraphicsContext::strokeRoundedRectInside(gfx::Rect rect, double radius, double width, gfx::Color color) {
    if (!drawable(rect) || color.alpha <= 0 || !std::isfinite(width) || width <= 0)
        return;
    // The ring between the outer edge and the edge inset by the width, filled even-odd, so a
    // border wider than the view fills it instead of spilling over.
    double inset = std::min(width, std::min(rect.width(), rect.height()) / 2);
    setColor(m_cairo, color);
    roundedRectPath(m_cairo, rect, radius);
    cairo_path_t* outer = cairo_copy_path(m_cairo);
    roundedRectPath(m_cairo, rect.insetBy(inset, inset), std::max(0.0, radius - inset));
    cairo_path_t* inner = cairo_copy_path(m_cairo);
    cairo_new_path(m_cairo);
    cairo_append_path(m_cairo, outer);
    cairo_append_path(m_cairo, inner);
    cairo_path_destroy(outer);
    cairo_path_destroy(inner);
    cairo_set_fill_rule(m_cairo, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(m_cairo);
    cairo_set_fill_rule(m_cairo, CAIRO_FILL_RULE_WINDING);
}

void GraphicsContext::drawImage(const gfx::Image& image, gfx::Rect rect) {
    gfx::drawImage(m_cairo, image, rect);
}

void GraphicsContext::drawImage(const std::shared_ptr<const gfx::Image>& image, gfx::Rect rect,
                                gfx::ScaledRendition& rendition) {
    rendition.draw(m_cairo, image, rect);
}

void GraphicsContext::drawText(const TextLayout& layout, gfx::Point origin, gfx::Color color) {
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || color.alpha <= 0)
        return;
    // A font scaled beyond reason fails in cairo, and a failed font fails the whole context.
    cairo_matrix_t matrix;
    cairo_get_matrix(m_cairo, &matrix);
    double area = std::fabs(matrix.xx * matrix.yy - matrix.xy * matrix.yx);
    if (!(area > 1e-12 && area < 1e12))
        return;
    setColor(m_cairo, color);
    cairo_new_path(m_cairo);
    cairo_move_to(m_cairo, origin.x, origin.y);
    // The layout keeps the measuring context's unhinted metrics: glyphs land where they were
    // measured, whatever the target's own font options.
    pango_cairo_show_layout(m_cairo, layout.pangoLayout());
}

} // namespace ui
