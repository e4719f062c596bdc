/*
 * Builds a pushed screen's bar content: a bold centred title and a back button that dims when
 * pressed. make is the only way to create one, because the constructor is private, so the object
 * is always owned by a shared_ptr as attachToBarOf needs. attachToBarOf sizes the content to the
 * bar and adds it to the bar, and layoutSubviews places the two parts within that size.
 */
#include "app/NavigationBarContent.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextAlignment.h"

#include <algorithm>

namespace {

constexpr double backButtonWidth = 64;
const gfx::Color titleColor = gfx::Color::rgb255(51, 51, 51);
const gfx::Color backColor = gfx::Color::rgb255(0, 122, 255);

} // namespace

std::shared_ptr<NavigationBarContent> NavigationBarContent::make(std::string title) {
    // make_shared cannot reach the private constructor, so new is used here.
    std::shared_ptr<NavigationBarContent> content(new NavigationBarContent);
    content->m_titleLabel = std::make_shared<ui::Label>();
    content->m_titleLabel->setText(std::move(title));
    content->m_titleLabel->setFont(ui::Font::boldSystemFont(17));
    content->m_titleLabel->setTextColor(titleColor);
    content->m_titleLabel->setTextAlignment(ui::TextAlignment::Center);
    content->addSubview(content->m_titleLabel);

    content->m_backButton = std::make_shared<ui::Button>();
    content->m_backButton->setTitle("‹ 返回", ui::ControlState::Normal);
    content->m_backButton->setTitleColor(backColor, ui::ControlState::Normal);
    // The pressed state uses the same blue at 40% alpha.
    content->m_backButton->setTitleColor(backColor.withAlpha(0.4), ui::ControlState::Highlighted);
    content->m_backButton->titleLabel()->setFont(ui::Font::systemFont(17));
    content->addSubview(content->m_backButton);
    return content;
}

void NavigationBarContent::attachToBarOf(ui::ViewController& screen) {
    auto navigation = screen.navigationController();
    auto bar = navigation ? navigation->navigationBar() : nullptr;
    if (!bar)
        return;
    // Sized to the bar before it is added, so the layout sees the bar's width and height.
    setFrame(bar->bounds());
    bar->addSubview(shared_from_this());
}

void NavigationBarContent::layoutSubviews() {
    // A 320-point bar gives the button 0 to 64 and the title 64 to 256, 192 points wide. Under 128
    // points, the title's width is clamped to zero.
    gfx::Rect area = bounds();
    m_backButton->setFrame({0, 0, backButtonWidth, area.height()});
    // Centred on the bar, clear of the back button on both sides.
    m_titleLabel->setFrame(
        {backButtonWidth, 0, std::max(0.0, area.width() - 2 * backButtonWidth), area.height()});
}
