#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

#include <map>
#include <memory>

namespace ui {

// Which bar height an image is meant for: the regular one or the compact one of landscape.
enum class BarMetrics { Default, Compact };

// The bar along the top of a navigation controller. It carries its look: a background image per
// bar metrics (none: the platform's own light grey) and the hairline shadow image beneath it
// (none: the platform's own line). As on the phone, the background reaches up behind the status
// bar when the bar sits just below it, and the shadow hangs under the bar, outside its bounds.
class NavigationBar : public View {
public:
    // The bar's own height, below the status bar.
    static constexpr double height = 44;

    explicit NavigationBar(gfx::Rect frame = {});

    void setBackgroundImage_forBarMetrics(std::shared_ptr<gfx::Image> image, BarMetrics metrics);
    std::shared_ptr<gfx::Image> backgroundImageForBarMetrics(BarMetrics metrics) const;
    void setShadowImage(std::shared_ptr<gfx::Image> image);
    std::shared_ptr<gfx::Image> shadowImage() const { return m_shadowImage; }

    // The default metrics' background (stretched) and the shadow.
    void draw(GraphicsContext& context, gfx::Rect rect) const override;
    gfx::Rect drawingBounds() const override;

private:
    // How far the background reaches above the bar: up to the window's top edge when that is no
    // more than a status bar's height away.
    double statusBarCover() const;
    double shadowHeight() const;

    std::map<BarMetrics, std::shared_ptr<gfx::Image>> m_backgroundImages;
    std::shared_ptr<gfx::Image> m_shadowImage;
};

} // namespace ui
