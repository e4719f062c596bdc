#include "platform/ui/GraphicsContext.h"
#include "platform/ui/TableView.h"

namespace ui {

namespace {

constexpr double separatorInset = 15;

} // namespace

void TableView::setSeparatorStyle(TableViewSeparatorStyle style) {
    if (style == m_separatorStyle)
        return;
    m_separatorStyle = style;
    setNeedsDisplay();
}

void TableView::drawOverSubviews(GraphicsContext& context, gfx::Rect) const {
    if (m_separatorStyle != TableViewSeparatorStyle::SingleLine)
        return;
    const gfx::Color color = gfx::Color::rgb255(200, 199, 204);
    double line = context.hairline();
    // Along each cell as it shows, so a separator moves, and is drawn again, with its cell.
    for (const auto& [indexPath, cell] : cellsShown()) {
        if (cell->isHidden())
            continue;
        gfx::Rect frame = cell->presentationFrame();
        context.fillRect(
            {frame.minX() + separatorInset, frame.maxY() - line, frame.width() - separatorInset, line},
            color);
    }
}

} // namespace ui
