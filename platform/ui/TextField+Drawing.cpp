#include "platform/ui/GraphicsContext.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace ui {

namespace {

// How far the text stays from the sides inside a rounded border.
constexpr double roundedInset = 7;

} // namespace

void TextField::draw(GraphicsContext& context, gfx::Rect rect) const {
    bool placeholder = m_text.empty();
    const std::string& shown = placeholder ? m_placeholder.value_or(std::string()) : m_text;
    if (shown.empty())
        return;
    double inset = m_borderStyle == TextBorderStyle::RoundedRect ? roundedInset : 0;
    double width = std::max(0.0, rect.width() - 2 * inset);
    TextLayout layout(shown, m_font, width, 1, m_textAlignment);
    double y = rect.minY() + (rect.height() - layout.size().height) / 2;
    context.drawText(layout, {rect.minX() + inset, y}, placeholder ? gfx::Color::white(0.7) : m_textColor);
}

} // namespace ui
