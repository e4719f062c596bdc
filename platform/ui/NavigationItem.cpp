#include "platform/ui/NavigationItem.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/View.h"

namespace ui {

NavigationItem::NavigationItem(std::optional<std::string> title) : m_title(std::move(title)) {}

NavigationItem::~NavigationItem() = default;

void NavigationItem::setTitle(std::optional<std::string> title) {
    if (title == m_title)
        return;
    m_title = std::move(title);
    didChange();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    if (view == m_titleView)
        return;
    m_titleView = std::move(view);
    didChange();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    if (item == m_leftBarButtonItem)
        return;
    m_leftBarButtonItem = std::move(item);
    didChange();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    if (item == m_rightBarButtonItem)
        return;
    m_rightBarButtonItem = std::move(item);
    didChange();
}

void NavigationItem::didChange() {
    if (auto bar = m_navigationBar.lock())
        bar->itemDidChange(*this);
}

} // namespace ui
