/*
 * Keeps a page count with a current page held inside it, lays the dots out as a centred row, draws
 * them, and turns a finished tap into a one-page step. Each setter stores its value and marks the
 * control for redisplay. dotFrame and draw both get their positions from sizeForNumberOfPages, so
 * changing dotDiameter or dotSpacing moves layout and drawing together. touchesEnded lets Control
 * handle the touch first, and sends value-changed only when the page actually moved.
 */
#include "platform/ui/PageControl.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Touch.h"

#include <algorithm>

namespace ui {

PageControl::PageControl(gfx::Rect frame) : Control(frame) {}

void PageControl::setNumberOfPages(std::size_t count) {
    m_numberOfPages = count;
    // Keeps the current page below the count, and at 0 with no pages; the guard avoids count - 1
    // wrapping round on size_t. Current page 4 with a new count of 3 becomes 2.
    m_currentPage = count == 0 ? 0 : std::min(m_currentPage, count - 1);
    setNeedsDisplay();
}

void PageControl::setCurrentPage(std::size_t page) {
    // Past the end clamps to the last page: setCurrentPage(10) with 3 pages gives 2.
    m_currentPage = m_numberOfPages == 0 ? 0 : std::min(page, m_numberOfPages - 1);
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides) {
    m_hidesForSinglePage = hides;
    setNeedsDisplay();
}

void PageControl::setPageIndicatorTintColor(gfx::Color color) {
    m_pageIndicatorTintColor = color;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(gfx::Color color) {
    m_currentPageIndicatorTintColor = color;
    setNeedsDisplay();
}

gfx::Size PageControl::sizeForNumberOfPages(std::size_t count) {
    if (count == 0)
        return {0, dotDiameter};
    // Gives n dots with n - 1 gaps between them: 3 pages take 3 * 7 + 2 * 9 = 39 points.
    return {static_cast<double>(count) * dotDiameter + static_cast<double>(count - 1) * dotSpacing,
            dotDiameter};
}

gfx::Rect PageControl::dotFrame(std::size_t page) const {
    gfx::Rect area = bounds();
    gfx::Size dots = sizeForNumberOfPages(m_numberOfPages);
    // Centres the row across the bounds and the dot down them: a 100-wide control with 3 pages
    // gives left = (100 - 39) / 2 = 30.5.
    double left = area.minX() + (area.width() - dots.width) / 2;
    double top = area.minY() + (area.height() - dotDiameter) / 2;
    // Dots are 16 points apart, so page 1 starts at 46.5; page is not checked against the count.
    return {left + static_cast<double>(page) * (dotDiameter + dotSpacing), top, dotDiameter, dotDiameter};
}

void PageControl::touchesEnded(const Touch& touch) {
    // Both are read before Control::touchesEnded runs, so whatever the base handler does to
    // tracking cannot change the decision below.
    bool wasTracking = isTracking();
    bool inside = bounds().contains(touch.locationInView(this));
    Control::touchesEnded(touch);
    if (!wasTracking || !inside || !isEnabled() || !showsDots())
        return;
    double middle = bounds().center().x;
    double x = touch.locationInView(this).x;
    // The left half steps back, and the right half (including the exact middle) steps forward; at
    // either end nothing changes and no event is sent.
    if (x < middle && m_currentPage > 0)
        setCurrentPage(m_currentPage - 1);
    else if (x >= middle && m_currentPage + 1 < m_numberOfPages)
        setCurrentPage(m_currentPage + 1);
    else
        return;
    sendActionsForControlEvents(ControlEvents::ValueChanged);
}

void PageControl::draw(GraphicsContext& context, gfx::Rect rect) const {
    Control::draw(context, rect);
    if (!showsDots())
        return;
    for (std::size_t page = 0; page < m_numberOfPages; ++page)
        context.fillRoundedRect(dotFrame(page), dotDiameter / 2,
                                page == m_currentPage ? m_currentPageIndicatorTintColor
                                                      : m_pageIndicatorTintColor);
}

} // namespace ui
