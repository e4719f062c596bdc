#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/TargetActionList.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace ui {

class View;

// A button of a navigation item, at one side of the navigation bar. It is either a view of the
// screen's own (a custom view), shown as it is and handling its own touches, or a title or an
// image that the bar shows as a button of its own; a tap on that button sends the item's action
// to its target, with the item as the sender. The target is held weakly, as controls hold theirs.
class BarButtonItem {
public:
    explicit BarButtonItem(std::shared_ptr<View> customView);
    explicit BarButtonItem(std::string title);
    explicit BarButtonItem(std::shared_ptr<gfx::Image> image);
    BarButtonItem(const BarButtonItem&) = delete;
    BarButtonItem& operator=(const BarButtonItem&) = delete;

    const std::shared_ptr<View>& customView() const { return m_customView; }
    const std::optional<std::string>& title() const { return m_title; }
    const std::shared_ptr<gfx::Image>& image() const { return m_image; }

    // Replaces the target and action. The action takes the item or nothing.
    template <class T, class S>
    void setTarget_action(const std::shared_ptr<T>& target, void (T::*action)(S&)) {
        static_assert(std::is_base_of_v<S, BarButtonItem>, "a bar button item's action is sent by the item");
        m_action = {};
        m_action.add(target, action, allEvents);
    }
    template <class T> void setTarget_action(const std::shared_ptr<T>& target, void (T::*action)()) {
        m_action = {};
        m_action.add(target, action, allEvents);
    }
    // Sends the action to the target, as a tap on the item's button does.
    void sendAction();

    // Given to the button the bar makes, so that scripts and tests can find it.
    const std::string& accessibilityIdentifier() const { return m_accessibilityIdentifier; }
    void setAccessibilityIdentifier(std::string identifier) {
        m_accessibilityIdentifier = std::move(identifier);
    }

private:
    static constexpr unsigned allEvents = ~0u;

    std::shared_ptr<View> m_customView;
    std::optional<std::string> m_title;
    std::shared_ptr<gfx::Image> m_image;
    TargetActionList<BarButtonItem> m_action;
    std::string m_accessibilityIdentifier;
};

} // namespace ui
