/*
 * Positions a settings row's tagged views and recolours its container. The icon is a 24-point
 * square, vertically centred, 15 points from the left edge, and the title takes the remaining
 * width, keeping a 15-point right margin.
 */
#include "app/SettingViewCell.h"

#include <algorithm>

namespace {

constexpr double margin = 15;
constexpr double iconSize = 24;
constexpr double iconToTitle = 12;

} // namespace

void SettingViewCell::setHighlighted(bool highlighted) {
    TableViewCell::setHighlighted(highlighted);
    if (auto container = contentView()->viewWithTag(containerTag))
        container->setBackgroundColor(highlighted ? gfx::Color::rgb255(217, 219, 196)
                                                  : gfx::Color::rgb255(249, 250, 236));
}

void SettingViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    auto container = contentView()->viewWithTag(containerTag);
    if (!container)
        return;
    container->setFrame(contentView()->bounds());
    gfx::Rect area = container->bounds();
    double left = margin;
    if (auto icon = container->viewWithTag(iconTag)) {
        icon->setFrame({margin, (area.height() - iconSize) / 2, iconSize, iconSize});
        // At width 320 the title starts at 15 + 24 + 12 = 51 and is 320 - 51 - 15 = 254 wide.
        // Without an icon it starts at 15, and its width is clamped at 0 on a very narrow
        // container.
        left = margin + iconSize + iconToTitle;
    }
    if (auto title = container->viewWithTag(titleTag))
        title->setFrame({left, 0, std::max(0.0, area.width() - left - margin), area.height()});
}
