#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/CollectionViewDelegate.h"

#include <cstddef>
#include <optional>

namespace ui {

class CollectionViewFlowLayout;

// A collection view delegate that also answers its flow layout's questions. Every question is
// optional: a value left unanswered (none) is the flow layout's own (itemSize, minimumLineSpacing,
// minimumInteritemSpacing, sectionInset).
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
public:
    virtual std::optional<gfx::Size>
    collectionView_layout_sizeForItemAtIndexPath(CollectionView& collectionView,
                                                 CollectionViewFlowLayout& layout, IndexPath indexPath);
    virtual std::optional<double> collectionView_layout_minimumLineSpacingForSectionAtIndex(
        CollectionView& collectionView, CollectionViewFlowLayout& layout, std::size_t section);
    virtual std::optional<double> collectionView_layout_minimumInteritemSpacingForSectionAtIndex(
        CollectionView& collectionView, CollectionViewFlowLayout& layout, std::size_t section);
    virtual std::optional<gfx::EdgeInsets>
    collectionView_layout_insetForSectionAtIndex(CollectionView& collectionView,
                                                 CollectionViewFlowLayout& layout, std::size_t section);
};

} // namespace ui
