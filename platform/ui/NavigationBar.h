#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

#include <map>
#include <memory>
#include <optional>

namespace ui {

class BarButtonItem;
class NavigationItem;

// Which bar height an image is meant for: the regular one or the compact one of landscape.
enum class BarMetrics { Default, Compact };

// The bar along the top of a navigation controller. It carries its look: a bar tint colour, a
// background image per bar metrics drawn over it (with neither: the platform's own light grey)
// and the hairline shadow image beneath it (none: the platform's own line). As on the phone, the background
// reaches up behind the status bar when the bar sits just below it, and the shadow hangs under the bar,
// outside its bounds.
//
// Items. The bar shows the navigation item of the navigation controller's top screen: the left
// item's view at the left edge and the right item's at the right edge, margin points in, each at
// its own size (a custom view as it is; a title or an image as a button the bar makes, in
// tintColor), and between them the title (bold, titleColor) or the title view at its own size,
// centred on the bar and moved or narrowed only as far as it takes to keep clear of the items.
// Everything is centred vertically. As screens are pushed and popped the navigation controller
// moves the bar from one item to the next: animated, the two cross-fade over the move (following
// the finger in a back swipe, and back to the old item when the swipe is let go early);
// otherwise the new item replaces the old at once. Only the item coming in takes touches.
class NavigationBar : public View {
public:
    // The bar's own height, below the status bar.
    static constexpr double height = 44;
    // Between the bar's edges and its items, and between the items and the title.
    static constexpr double margin = 8;
    static constexpr double titleFontSize = 17;
    static const gfx::Color titleColor;
    static const gfx::Color defaultTintColor;

    explicit NavigationBar(gfx::Rect frame = {});

    void setBackgroundImage_forBarMetrics(std::shared_ptr<gfx::Image> image, BarMetrics metrics);
    std::shared_ptr<gfx::Image> backgroundImageForBarMetrics(BarMetrics metrics) const;
    // Fills the bar's background under its image, so an image with transparent parts (an empty
    // one) shows the tint rather than the screen behind the bar.
    void setBarTintColor(std::optional<gfx::Color> color);
    const std::optional<gfx::Color>& barTintColor() const { return m_barTintColor; }
    // The colour of the titles of the button items the bar shows (not of their custom views).
    void setTintColor(gfx::Color color);
    const gfx::Color& tintColor() const { return m_tintColor; }
    void setShadowImage(std::shared_ptr<gfx::Image> image);
    std::shared_ptr<gfx::Image> shadowImage() const { return m_shadowImage; }

    // The item shown (the one coming in while the bar moves to another); none before the
    // navigation controller has shown a screen.
    std::shared_ptr<NavigationItem> topItem() const;
    // The view that shows a button item of the item on the bar (its custom view, or the button
    // the bar made for it); none for an item that is not on the bar.
    std::shared_ptr<View> viewForBarButtonItem(const BarButtonItem& item) const;

    // The default metrics' background (stretched) and the shadow.
    void draw(GraphicsContext& context, gfx::Rect rect) const override;
    gfx::Rect drawingBounds() const override;
    void layoutSubviews() override;

private:
    friend class NavigationController;
    friend class NavigationItem;
    class ItemView;
    enum class ItemTransitionEnd { Completed, Cancelled };

    // For the navigation controller: shows the item at once (none: an empty bar).
    void showItem(std::shared_ptr<NavigationItem> item);
    // For the navigation controller: a move to another item, which begins with the item shown,
    // goes as far as the progress (0 the old item, 1 the new one; animated when set inside an
    // animation block) and ends on the new item, or back on the old one when cancelled.
    void beginItemTransition(std::shared_ptr<NavigationItem> item);
    void setItemTransitionProgress(double progress);
    void endItemTransition(ItemTransitionEnd end);
    void itemDidChange(const NavigationItem& item);
    std::shared_ptr<ItemView> makeItemView(std::shared_ptr<NavigationItem> item);
    void discardItemView(std::shared_ptr<ItemView>& itemView);

    // How far the background reaches above the bar: up to the window's top edge when that is no
    // more than a status bar's height away.
    double statusBarCover() const;
    double shadowHeight() const;

    std::map<BarMetrics, std::shared_ptr<gfx::Image>> m_backgroundImages;
    std::shared_ptr<gfx::Image> m_shadowImage;
    std::optional<gfx::Color> m_barTintColor;
    gfx::Color m_tintColor = defaultTintColor;
    std::shared_ptr<ItemView> m_topItemView;
    // The item going while the bar moves to another.
    std::shared_ptr<ItemView> m_leavingItemView;
};

} // namespace ui
