#include "platform/ui/CollectionView.h"
#include "platform/ui/Touch.h"

#include <cmath>

namespace ui {

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
    if (!m_selectedItem)
        return {};
    return {*m_selectedItem};
}

void CollectionView::selectItem(IndexPath indexPath) {
    if (m_selectedItem && *m_selectedItem != indexPath) {
        if (auto previous = cellForItemAtIndexPath(*m_selectedItem))
            previous->setSelected(false);
    }
    m_selectedItem = indexPath;
    if (auto cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(true);
}

void CollectionView::deselectItemAtIndexPath_animated(IndexPath indexPath, bool) {
    if (m_selectedItem != indexPath)
        return;
    m_selectedItem.reset();
    if (auto cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(false);
}

void CollectionView::touchesBegan(const Touch& touch) {
    endHighlight();
    m_touchStart = touch.locationInView(this);
    auto indexPath = indexPathForItemAtPoint(m_touchStart);
    if (!indexPath)
        return;
    m_touchedItem = indexPath;
    if (auto cell = cellForItemAtIndexPath(*indexPath))
        cell->setHighlighted(true);
}

void CollectionView::touchesMoved(const Touch& touch) {
    if (!m_touchedItem)
        return;
    gfx::Point location = touch.locationInView(this);
    if (std::hypot(location.x - m_touchStart.x, location.y - m_touchStart.y) > tapMovementLimit)
        endHighlight();
}

void CollectionView::touchesEnded(const Touch&) {
    if (!m_touchedItem)
        return;
    auto self = weak_from_this().lock();
    IndexPath indexPath = *m_touchedItem;
    endHighlight();
    if (!contains(indexPath))
        return;
    selectItem(indexPath);
    if (auto delegate = this->delegate())
        delegate->collectionView_didSelectItemAtIndexPath(*this, indexPath);
}

void CollectionView::touchesCancelled(const Touch&) {
    endHighlight();
}

void CollectionView::endHighlight() {
    if (!m_touchedItem)
        return;
    IndexPath indexPath = *m_touchedItem;
    m_touchedItem.reset();
    if (auto cell = cellForItemAtIndexPath(indexPath))
        cell->setHighlighted(false);
}

} // namespace ui
