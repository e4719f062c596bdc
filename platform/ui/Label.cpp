/*
 * Setters store the label's text properties and ignore unchanged values. Changes that affect
 * layout go through textDidChange, which drops the cached layout and asks for a redraw. A colour
 * change only needs the redraw, since layouts do not depend on colour.
 */
#include "platform/ui/Label.h"

#include "platform/ui/Screen.h"

namespace ui {

Label::Label(gfx::Rect frame) : View(frame) {
    setUserInteractionEnabled(false);
}

void Label::setText(std::string text) {
    if (text == m_text)
        return;
    m_text = std::move(text);
    textDidChange();
}

void Label::setFont(Font font) {
    if (font == m_font)
        return;
    m_font = std::move(font);
    textDidChange();
}

void Label::setTextColor(gfx::Color color) {
    if (color == m_textColor)
        return;
    m_textColor = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
    if (alignment == m_textAlignment)
        return;
    m_textAlignment = alignment;
    textDidChange();
}

void Label::setNumberOfLines(int lines) {
    // Negative counts become 0, meaning as many lines as needed.
    lines = lines < 0 ? 0 : lines;
    if (lines == m_numberOfLines)
        return;
    m_numberOfLines = lines;
    textDidChange();
}

void Label::textDidChange() {
    m_drawnLayout.reset();
    setNeedsDisplay();
}

std::unique_ptr<TextLayout> Label::textLayout(std::optional<double> width) const {
    return std::make_unique<TextLayout>(m_text, m_font, width, m_numberOfLines, m_textAlignment);
}

gfx::Size Label::sizeThatFits(gfx::Size size) const {
    if (m_text.empty())
        return {0, 0};
    std::optional<double> width;
    // A one-line label, or a width of zero or less, measures unwrapped.
    if (m_numberOfLines != 1 && size.width > 0)
        width = size.width;
    gfx::Size measured = textLayout(width)->size();
    const Screen& screen = Screen::main();
    // Rounding uses the main screen, not the screen the label is shown on.
    return {screen.ceilToPixel(measured.width), screen.ceilToPixel(measured.height)};
}

} // namespace ui
