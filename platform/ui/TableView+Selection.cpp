#include "platform/ui/TableView.h"
#include "platform/ui/Touch.h"

#include <cmath>

namespace ui {

void TableView::selectRowAtIndexPath(IndexPath indexPath) {
    loadIfNeeded();
    if (!contains(indexPath))
        return;
    if (m_selectedRow && *m_selectedRow != indexPath) {
        if (auto previous = cellForRowAtIndexPath(*m_selectedRow))
            previous->setSelected(false);
    }
    m_selectedRow = indexPath;
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true);
}

void TableView::deselectRowAtIndexPath_animated(IndexPath indexPath, bool) {
    if (m_selectedRow != indexPath)
        return;
    m_selectedRow.reset();
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false);
}

void TableView::touchesBegan(const Touch& touch) {
    auto self = weak_from_this().lock();
    endHighlight();
    m_touchStart = touch.locationInView(this);
    auto indexPath = indexPathForRowAtPoint(m_touchStart);
    if (!indexPath)
        return;
    m_touchedRow = indexPath;
    if (auto cell = cellForRowAtIndexPath(*indexPath))
        cell->setHighlighted(true);
    if (auto delegate = this->delegate())
        delegate->tableView_didHighlightRowAtIndexPath(*this, *indexPath);
}

void TableView::touchesMoved(const Touch& touch) {
    if (!m_touchedRow)
        return;
    gfx::Point location = touch.locationInView(this);
    if (std::hypot(location.x - m_touchStart.x, location.y - m_touchStart.y) > tapMovementLimit)
        endHighlight();
}

void TableView::touchesEnded(const Touch&) {
    if (!m_touchedRow)
        return;
    auto self = weak_from_this().lock();
    IndexPath indexPath = *m_touchedRow;
    endHighlight();
    if (!contains(indexPath))
        return;
    selectRowAtIndexPath(indexPath);
    if (auto delegate = this->delegate())
        delegate->tableView_didSelectRowAtIndexPath(*this, indexPath);
}

void TableView::touchesCancelled(const Touch&) {
    endHighlight();
}

void TableView::endHighlight() {
    if (!m_touchedRow)
        return;
    IndexPath indexPath = *m_touchedRow;
    m_touchedRow.reset();
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->setHighlighted(false);
    if (auto delegate = this->delegate())
        delegate->tableView_didUnhighlightRowAtIndexPath(*this, indexPath);
}

} // namespace ui
