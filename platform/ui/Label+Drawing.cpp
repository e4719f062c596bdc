/*
 * Draws the label's text, reusing the last layout while the width stays the same.
 */
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace ui {

void Label::draw(GraphicsContext& context, gfx::Rect rect) const {
    if (m_text.empty())
        return;
    // textDidChange clears the cached layout, so changes to text, font, alignment or lines rebuild
    // it too.
    if (!m_drawnLayout || m_drawnWidth != rect.width()) {
        m_drawnLayout = textLayout(rect.width());
        m_drawnWidth = rect.width();
    }
    gfx::Size size = m_drawnLayout->size();
    // Example: a rect 40 tall with text 20 tall gives y = minY + 10.
    double y = rect.minY() + std::max(0.0, (rect.height() - size.height) / 2);
    context.drawText(*m_drawnLayout, {rect.minX(), y}, m_textColor);
}

} // namespace ui
