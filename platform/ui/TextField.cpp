/*
 * Property setters for a text field, each redrawing only when something shown changes, plus its
 * responder and touch handling. A tap that ends within trackingMargin of the field makes it first
 * responder, which puts the caret at the end of the text. Resigning drops any composition.
 */
#include "platform/ui/TextField.h"

#include "platform/ui/Touch.h"

namespace ui {

TextField::TextField(gfx::Rect frame) : Control(frame) {}

void TextField::setText(std::string text) {
    // Read before clearing, so an unchanged text still redraws when it ends a composition.
    bool composing = isComposing();
    m_markedText.clear();
    m_caret = text.size();
    if (text == m_text && !composing)
        return;
    m_text = std::move(text);
    setNeedsDisplay();
}

void TextField::setPlaceholder(std::optional<std::string> placeholder) {
    if (placeholder == m_placeholder)
        return;
    m_placeholder = std::move(placeholder);
    // The placeholder only shows over empty text, so otherwise nothing on screen changes.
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
    // The colour is set either way; a width of 0 hides the border when it is not rounded.
    layer().setBorderColor(gfx::Color::white(0.75));
    layer().setCornerRadius(rounded ? 5 : 0);
}

bool TextField::canBecomeFirstResponder() const {
    return isEnabled();
}

bool TextField::becomeFirstResponder() {
    if (isFirstResponder())
        return true;
    if (!Control::becomeFirstResponder())
        return false;
    m_caret = m_text.size();
    setNeedsDisplay();
    return true;
}

bool TextField::resignFirstResponder() {
    if (!Control::resignFirstResponder())
        return false;
    m_markedText.clear();
    setNeedsDisplay();
    return true;
}

void TextField::touchesEnded(const Touch& touch) {
    bool tapped = isTracking() &&
                  bounds().insetBy(-trackingMargin, -trackingMargin).contains(touch.locationInView(this));
    // Keeps the field alive while the base handling and becomeFirstResponder run.
    auto self = weak_from_this().lock();
    Control::touchesEnded(touch);
    if (tapped)
        becomeFirstResponder();
}

} // namespace ui
