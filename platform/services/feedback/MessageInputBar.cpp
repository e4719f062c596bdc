/*
 * Lays out a bar holding a text field and an optional send button. Subviews are attached lazily,
 * once a shared pointer owns the bar, so a button set earlier is held and added on first access.
 * Layout insets the bounds by padding, puts the button at the right end and gives the field the
 * remaining width.
 */
#include "platform/services/feedback/MessageInputBar.h"

#include <algorithm>

namespace feedback {

namespace {

constexpr double paddingX = 8;
constexpr double paddingY = 7;

} // namespace

MessageInputBar::MessageInputBar(gfx::Rect frame)
    : View(frame), m_textField(std::make_shared<ui::TextField>()) {
    m_textField->setFont(ui::Font::systemFont(16));
    // setStyle only touches the bar and field properties, so it can run before subviews are
    // attached.
    setStyle(InputBarStyle::Framed);
}

void MessageInputBar::ensureSubviews() {
    // A view takes subviews only once a std::shared_ptr holds it, which is after construction.
    if (!m_subviewsAdded && !weak_from_this().expired()) {
        m_subviewsAdded = true;
        addSubview(m_textField);
        if (m_sendButton)
            addSubview(m_sendButton);
    }
}

const std::shared_ptr<ui::TextField>& MessageInputBar::textField() {
    ensureSubviews();
    return m_textField;
}

void MessageInputBar::setSendButton(std::shared_ptr<ui::Button> button) {
    ensureSubviews();
    // Setting the same button again does nothing, leaving it in the bar.
    if (button == m_sendButton)
        return;
    if (m_sendButton)
        m_sendButton->removeFromSuperview();
    m_sendButton = std::move(button);
    // Before subviews are attached, the button is only stored; ensureSubviews adds it later.
    if (m_sendButton && m_subviewsAdded)
        addSubview(m_sendButton);
    setNeedsLayout();
}

void MessageInputBar::setStyle(InputBarStyle style) {
    m_style = style;
    bool flat = style == InputBarStyle::Flat;
    setBackgroundColor(flat ? gfx::Color::white(0.98) : gfx::Color::white(0.92));
    m_textField->setBorderStyle(flat ? ui::TextBorderStyle::None : ui::TextBorderStyle::RoundedRect);
    // The flat style gives the field a white background; the framed style clears it so the rounded
    // border shows.
    m_textField->setBackgroundColor(flat ? std::optional(gfx::Color::whiteColor()) : std::nullopt);
}

void MessageInputBar::layoutSubviews() {
    ensureSubviews();
    gfx::Rect area = bounds().insetBy(paddingX, paddingY);
    double fieldWidth = area.width();
    if (m_sendButton) {
        // In a 320 by 44 bar the area is 304 by 30 at (8, 7); the button sits at x = 256.
        m_sendButton->setFrame({area.maxX() - sendButtonWidth, area.minY(), sendButtonWidth, area.height()});
        // The field loses the button width plus one gap: 304 - 64 = 240. The max below keeps it
        // from going negative in narrow bars.
        fieldWidth -= sendButtonWidth + paddingX;
    }
    m_textField->setFrame({area.minX(), area.minY(), std::max(0.0, fieldWidth), area.height()});
}

} // namespace feedback
