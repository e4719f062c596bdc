#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

#include <map>
#include <memory>

namespace ui {

// Which bar height an image is meant for: the regular one or the compact one of landscape.
enum class BarMetrics { Default, Compact };

// The bar along the top of a navigation controller. It carries its look: a background image per
// bar metrics (none: the platform's own translucent look) and the hairline shadow image beneath
// it (none: the platform's own line).
class NavigationBar : public View {
public:
    // The bar's own height, below the status bar.
    static constexpr double height = 44;

    explicit NavigationBar(gfx::Rect frame = {});

    void setBackgroundImage_forBarMetrics(std::shared_ptr<gfx::Image> image, BarMetrics metrics);
    std::shared_ptr<gfx::Image> backgroundImageForBarMetrics(BarMetrics metrics) const;
    void setShadowImage(std::shared_ptr<gfx::Image> image) { m_shadowImage = std::move(image); }
    std::shared_ptr<gfx::Image> shadowImage() const { return m_shadowImage; }

private:
    std::map<BarMetrics, std::shared_ptr<gfx::Image>> m_backgroundImages;
    std::shared_ptr<gfx::Image> m_shadowImage;
};

} // namespace ui
