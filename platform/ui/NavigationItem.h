#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace ui {

class BarButtonItem;
class NavigationBar;
class View;

// What a screen shows in the navigation bar while it is the top screen of a navigation
// controller: its title in the middle, or a view of its own there (the title view, shown at its
// own size), and a button item at each side. Every screen has one (ViewController::navigationItem).
// While the item is on a bar, each change shows there at once.
//
// Where this differs from the phone: the bar shows no back button of its own; a screen that
// wants one sets its left item.
class NavigationItem {
public:
    explicit NavigationItem(std::optional<std::string> title = std::nullopt);
    ~NavigationItem();
    NavigationItem(const NavigationItem&) = delete;
    NavigationItem& operator=(const NavigationItem&) = delete;

    const std::optional<std::string>& title() const { return m_title; }
    void setTitle(std::optional<std::string> title);
    // Shown in the title's place when set.
    const std::shared_ptr<View>& titleView() const { return m_titleView; }
    void setTitleView(std::shared_ptr<View> view);
    const std::shared_ptr<BarButtonItem>& leftBarButtonItem() const { return m_leftBarButtonItem; }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    const std::shared_ptr<BarButtonItem>& rightBarButtonItem() const { return m_rightBarButtonItem; }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);

private:
    friend class NavigationBar;

    void didChange();
    // Sets the field and tells the bar, unless the value is the one it has.
    template <class T> void change(T& field, T value) {
        if (value == field)
            return;
        field = std::move(value);
        didChange();
    }

    std::optional<std::string> m_title;
    std::shared_ptr<View> m_titleView;
    std::shared_ptr<BarButtonItem> m_leftBarButtonItem;
    std::shared_ptr<BarButtonItem> m_rightBarButtonItem;
    // The bar showing the item, not owned; set and cleared by the bar.
    std::weak_ptr<NavigationBar> m_navigationBar;
};

} // namespace ui
