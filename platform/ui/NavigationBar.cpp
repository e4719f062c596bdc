/*
 * Constructs the bar and keeps one background image per bar metrics. Setting null erases the
 * entry, so the lookup returns null for metrics that were never set and for metrics that were
 * cleared.
 */
#include "platform/ui/NavigationBar.h"

namespace ui {

NavigationBar::NavigationBar(gfx::Rect frame) : View(frame) {}

void NavigationBar::setBackgroundImage_forBarMetrics(std::shared_ptr<gfx::Image> image, BarMetrics metrics) {
    // The same image pointer ends early without a redraw.
    if (image == backgroundImageForBarMetrics(metrics))
        return;
    if (image)
        m_backgroundImages[metrics] = std::move(image);
    else
        m_backgroundImages.erase(metrics);
    setNeedsDisplay();
}

std::shared_ptr<gfx::Image> NavigationBar::backgroundImageForBarMetrics(BarMetrics metrics) const {
    auto it = m_backgroundImages.find(metrics);
    return it == m_backgroundImages.end() ? nullptr : it->second;
}

} // namespace ui
