/*
 * Stores a screen's bar content: its title, title view and left and right button items. Every
 * setter goes through change, which ignores a value equal to the current one. didChange passes the
 * change on to the bar currently showing the item, if there is one.
 */
#include "platform/ui/NavigationItem.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/View.h"

namespace ui {

NavigationItem::NavigationItem(std::optional<std::string> title) : m_title(std::move(title)) {}

NavigationItem::~NavigationItem() = default;

void NavigationItem::setTitle(std::optional<std::string> title) {
    change(m_title, std::move(title));
}

// Views compare by pointer, so setting the same view object again changes nothing.
void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    change(m_titleView, std::move(view));
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    change(m_leftBarButtonItem, std::move(item));
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    change(m_rightBarButtonItem, std::move(item));
}

// Off a bar, the weak pointer is empty and the change is only stored.
void NavigationItem::didChange() {
    if (auto bar = m_navigationBar.lock())
        bar->itemDidChange(*this);
}

} // namespace ui
