#include "platform/ui/TextField.h"

#include "platform/ui/Touch.h"

namespace ui {

namespace {

// The field the keyboard types into: there is one keyboard for the whole application.
std::weak_ptr<TextField>& editingField() {
    static std::weak_ptr<TextField> field;
    return field;
}

} // namespace

TextField::TextField(gfx::Rect frame) : Control(frame) {}

void TextField::setText(std::string text) {
    if (text == m_text)
        return;
    m_text = std::move(text);
    setNeedsDisplay();
}

void TextField::setPlaceholder(std::optional<std::string> placeholder) {
    if (placeholder == m_placeholder)
        return;
    m_placeholder = std::move(placeholder);
    if (m_text.empty())
        setNeedsDisplay();
}

void TextField::setFont(Font font) {
    if (font == m_font)
        return;
    m_font = std::move(font);
    setNeedsDisplay();
}

void TextField::setTextColor(gfx::Color color) {
    if (color == m_textColor)
        return;
    m_textColor = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment) {
    if (alignment == m_textAlignment)
        return;
    m_textAlignment = alignment;
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style) {
    m_borderStyle = style;
    bool rounded = style == TextBorderStyle::RoundedRect;
    layer().setBorderWidth(rounded ? 0.5 : 0);
    layer().setBorderColor(gfx::Color::white(0.75));
    layer().setCornerRadius(rounded ? 5 : 0);
}

bool TextField::becomeFirstResponder() {
    if (m_editing)
        return true;
    if (!isEnabled() || !window())
        return false;
    auto self = std::static_pointer_cast<TextField>(shared_from_this());
    if (auto other = editingField().lock())
        other->resignFirstResponder();
    m_editing = true;
    editingField() = self;
    return true;
}

bool TextField::resignFirstResponder() {
    if (!m_editing)
        return false;
    m_editing = false;
    if (editingField().lock().get() == this)
        editingField().reset();
    return true;
}

void TextField::touchesEnded(const Touch& touch) {
    bool tapped = isTracking() &&
                  bounds().insetBy(-trackingMargin, -trackingMargin).contains(touch.locationInView(this));
    auto self = weak_from_this().lock();
    Control::touchesEnded(touch);
    if (tapped)
        becomeFirstResponder();
}

void TextField::didMoveToWindow() {
    Control::didMoveToWindow();
    if (!window())
        resignFirstResponder();
}

} // namespace ui
