/*
 * Each flow layout question answers none by default. A delegate that overrides only some of them
 * leaves the rest to the layout's own itemSize, spacings and sectionInset, which prepareLayout
 * falls back to through value_or.
 */
#include "platform/ui/CollectionViewDelegateFlowLayout.h"

namespace ui {

std::optional<gfx::Size> CollectionViewDelegateFlowLayout::collectionView_layout_sizeForItemAtIndexPath(
    CollectionView&, CollectionViewFlowLayout&, IndexPath) {
    return std::nullopt;
}

std::optional<double>
CollectionViewDelegateFlowLayout::collectionView_layout_minimumLineSpacingForSectionAtIndex(
    CollectionView&, CollectionViewFlowLayout&, std::size_t) {
    return std::nullopt;
}

std::optional<double>
CollectionViewDelegateFlowLayout::collectionView_layout_minimumInteritemSpacingForSectionAtIndex(
    CollectionView&, CollectionViewFlowLayout&, std::size_t) {
    return std::nullopt;
}

std::optional<gfx::EdgeInsets> CollectionViewDelegateFlowLayout::collectionView_layout_insetForSectionAtIndex(
    CollectionView&, CollectionViewFlowLayout&, std::size_t) {
    return std::nullopt;
}

} // namespace ui
