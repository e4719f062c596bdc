/*
 * Builds an item from exactly one of a custom view, a title or an image, and forwards a tap to its
 * stored target.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/View.h"

namespace ui {

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : m_customView(std::move(customView)) {}

BarButtonItem::BarButtonItem(std::string title) : m_title(std::move(title)) {}

BarButtonItem::BarButtonItem(std::shared_ptr<gfx::Image> image) : m_image(std::move(image)) {}

void BarButtonItem::sendAction() {
    m_action.send(*this, allEvents);
}

} // namespace ui
