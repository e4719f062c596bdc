#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
class ViewController;
} // namespace ui

// What a pushed screen shows in its navigation controller's bar: its title in the middle and a
// back button at the left. The bar belongs to the navigation controller and lies over the top of
// every screen, so a screen's own views there would be hidden and untouchable; the screen puts
// this on the bar when it is about to appear and takes it off when it is about to disappear, so
// the bar shows the items of the screen coming in.
class NavigationBarContent : public ui::View {
public:
    static std::shared_ptr<NavigationBarContent> make(std::string title);

    const std::shared_ptr<ui::Label>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<ui::Button>& backButton() const { return m_backButton; }

    // Onto the bar of the screen's navigation controller, filling it; nothing without one.
    void attachToBarOf(ui::ViewController& screen);
    void detach() { removeFromSuperview(); }

    void layoutSubviews() override;

private:
    NavigationBarContent() = default;

    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Button> m_backButton;
};
