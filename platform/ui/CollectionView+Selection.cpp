/*
 * Exposes the single selection kept by CellScrollView as collection view calls, and passes a tap,
 * once selected, to the delegate while it exists.
 */
#include "platform/ui/CollectionView.h"

namespace ui {

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
    if (!selectedIndexPath())
        return {};
    return {*selectedIndexPath()};
}

void CollectionView::deselectItemAtIndexPath_animated(IndexPath indexPath, bool) {
    deselect(indexPath);
}

void CollectionView::cellWasTapped(IndexPath indexPath) {
    if (auto delegate = this->delegate())
        delegate->collectionView_didSelectItemAtIndexPath(*this, indexPath);
}

} // namespace ui
