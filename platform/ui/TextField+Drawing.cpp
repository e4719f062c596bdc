/*
 * Draws a text field. When not editing, the text or placeholder is laid out to the field's inner
 * width and centred vertically. While editing, editingLook lays out the text with the composition
 * spliced in at the caret on one unbounded line and slides it so the caret shows. The underline
 * and caret are drawn from that same geometry, and caretRect also feeds the caret rectangle
 * reported to the window.
 */
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace ui {

namespace {

// How far the text stays from the sides inside a rounded border.
constexpr double roundedInset = 7;
constexpr double caretWidth = 2;
const gfx::Color caretColor = gfx::Color::rgb255(0, 122, 255);
const gfx::Color placeholderColor = gfx::Color::white(0.7);

} // namespace

double TextField::textInset() const {
    return m_borderStyle == TextBorderStyle::RoundedRect ? roundedInset : 0;
}

// Inside the field even where the text starts at its very edge.
gfx::Rect TextField::caretRect(const EditingLook& look, gfx::Rect rect) {
    // The bar is centred on caretX and kept from starting left of the field or ending past its
    // right edge; the max keeps the range valid when the field is narrower than the caret.
    double x = std::clamp(look.caretX - caretWidth / 2, rect.minX(),
                          std::max(rect.minX(), rect.maxX() - caretWidth));
    return {x, look.origin.y, caretWidth, look.lineHeight};
}

TextField::EditingLook TextField::editingLook(gfx::Rect rect) const {
    std::string shown = m_text;
    shown.insert(m_caret, m_markedText);
    EditingLook look;
    look.layout = std::make_shared<TextLayout>(shown, m_font, std::nullopt, 1, TextAlignment::Left);
    gfx::Size size = look.layout->size();
    double inset = textInset();
    double available = std::max(0.0, rect.width() - 2 * inset);
    // While composing, the caret shown is the composition's own caret, counted from where the
    // composition starts.
    std::size_t caretIndex = isComposing() ? m_caret + m_markedCaret : m_caret;
    double caret = look.layout->caretOffset(caretIndex);
    // Example: with 100 available, text 150 wide and the caret at 140, slide = -clamp(142 - 100,
    // 0, 52) = -42, so the caret sits at 98 within the inset area.
    double slide = 0;
    // When the text fits with room for the caret, Center and Right slide it within the free width,
    // while Natural and Left stay at 0.
    if (size.width + caretWidth <= available) {
        if (m_textAlignment == TextAlignment::Center)
            slide = (available - size.width) / 2;
        else if (m_textAlignment == TextAlignment::Right)
            slide = available - size.width - caretWidth;
    } else {
        // Longer than the field: slid left just far enough for the caret to show.
        slide = -std::clamp(caret + caretWidth - available, 0.0, size.width + caretWidth - available);
    }
    // The line is centred vertically; its layout height is also the height of the caret and the
    // underline.
    look.origin = {rect.minX() + inset + slide, rect.minY() + (rect.height() - size.height) / 2};
    look.caretX = look.origin.x + caret;
    look.markStartX = look.origin.x + look.layout->caretOffset(m_caret);
    look.markEndX = look.origin.x + look.layout->caretOffset(m_caret + m_markedText.size());
    look.lineHeight = size.height;
    return look;
}

void TextField::draw(GraphicsContext& context, gfx::Rect rect) const {
    double inset = textInset();
    double width = std::max(0.0, rect.width() - 2 * inset);
    // The placeholder shows only when both the text and any composition are empty.
    bool placeholder = m_text.empty() && m_markedText.empty();
    auto drawPlaceholder = [&] {
        if (!m_placeholder || m_placeholder->empty())
            return;
        TextLayout layout(*m_placeholder, m_font, width, 1, m_textAlignment);
        double y = rect.minY() + (rect.height() - layout.size().height) / 2;
        context.drawText(layout, {rect.minX() + inset, y}, placeholderColor);
    };
    if (!isEditing()) {
        if (placeholder) {
            drawPlaceholder();
            return;
        }
        TextLayout layout(m_text, m_font, width, 1, m_textAlignment);
        double y = rect.minY() + (rect.height() - layout.size().height) / 2;
        context.drawText(layout, {rect.minX() + inset, y}, m_textColor);
        return;
    }
    EditingLook look = editingLook(rect);
    // save and restore bracket the clip so it does not carry over into later drawing.
    context.save();
    // The caret may stand just past the text's edge.
    context.clipToRect(
        {rect.minX() + inset - caretWidth, rect.minY(), width + 2 * caretWidth, rect.height()});
    if (placeholder)
        drawPlaceholder();
    else
        context.drawText(*look.layout, look.origin, m_textColor);
    // A 1-point underline runs along the bottom of the line, from the composition's start to its
    // end.
    if (isComposing())
        context.fillRect(
            {look.markStartX, look.origin.y + look.lineHeight - 1, look.markEndX - look.markStartX, 1},
            m_textColor);
    context.fillRect(caretRect(look, rect), caretColor);
    context.restore();
}

} // namespace ui
