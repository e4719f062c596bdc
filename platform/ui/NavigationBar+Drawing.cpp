/*
 * Draws the navigation bar's background and shadow. The background is stretched up by the status
 * bar cover, and the shadow hangs below the bar. drawingBounds grows by the same cover above and
 * by the shadow's height below, so the area the bar reports covers everything draw fills.
 */
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/NavigationBar.h"

namespace ui {

namespace {

constexpr double statusBarHeight = 20;
const gfx::Color defaultBackground = gfx::Color::white(0.97);
const gfx::Color defaultShadow = gfx::Color::black().withAlpha(0.3);

} // namespace

void NavigationBar::setBarTintColor(std::optional<gfx::Color> color) {
    m_barTintColor = color;
    setNeedsDisplay();
}

void NavigationBar::setShadowImage(std::shared_ptr<gfx::Image> image) {
    // Images are compared by pointer, so setting the same image again draws nothing.
    if (image == m_shadowImage)
        return;
    // The shadow's height may change, and it lies outside the bounds.
    setNeedsDisplay();
    // One redraw request comes before the swap and one after it, because drawingBounds depends on
    // shadowHeight: the first is made at the old shadow height and the second at the new one.
    m_shadowImage = std::move(image);
    setNeedsDisplay();
    invalidateOcclusion();
}

double NavigationBar::statusBarCover() const {
    gfx::Rect bounds = presentationBounds();
    double top = convertPointToView(bounds.origin, nullptr).y;
    // For example, a bar whose top sits 20 points below the window's top gets a cover of 20. At 0
    // points, or at 64 points, it gets none.
    return top > 0 && top <= statusBarHeight ? top : 0;
}

double NavigationBar::shadowHeight() const {
    // The default line is one pixel; a point holds it at any scale.
    return m_shadowImage ? m_shadowImage->size().height : 1;
}

gfx::Rect NavigationBar::drawingBounds() const {
    gfx::Rect bounds = presentationBounds();
    double cover = statusBarCover();
    // For example, bounds {0, 20, 320, 44} with a cover of 20 and no shadow image give {0, 0, 320,
    // 65}.
    return {bounds.minX(), bounds.minY() - cover, bounds.width(), bounds.height() + cover + shadowHeight()};
}

void NavigationBar::draw(GraphicsContext& context, gfx::Rect rect) const {
    double cover = statusBarCover();
    gfx::Rect background{rect.minX(), rect.minY() - cover, rect.width(), rect.height() + cover};
    auto image = backgroundImageForBarMetrics(BarMetrics::Default);
    // A tint fills under any image. The default grey is used only when there is neither a tint nor
    // an image.
    if (m_barTintColor)
        context.fillRect(background, *m_barTintColor);
    else if (!image)
        context.fillRect(background, defaultBackground);
    if (image)
        context.drawImage(*image, background);
    if (m_shadowImage)
        context.drawImage(*m_shadowImage,
                          {rect.minX(), rect.maxY(), rect.width(), m_shadowImage->size().height});
    else
        context.fillRect({rect.minX(), rect.maxY(), rect.width(), context.hairline()}, defaultShadow);
}

} // namespace ui
