#pragma once

#include "platform/ui/IndexPath.h"

#include <cstddef>
#include <memory>

namespace ui {

class CollectionView;
class CollectionViewCell;

// What a collection view shows: its sections, their items and a cell for each item. The
// collection view asks for the counts when it loads (the first layout, or reloadData) and for a
// cell whenever an item comes into view.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;

    // Optional: one section when not answered.
    virtual std::size_t numberOfSectionsInCollectionView(CollectionView& collectionView);
    virtual std::size_t collectionView_numberOfItemsInSection(CollectionView& collectionView,
                                                              std::size_t section) = 0;
    // Usually a cell from dequeueReusableCellWithReuseIdentifier_forIndexPath (already sized and
    // placed for the item), set up for the item. A null cell shows as an empty one.
    virtual std::shared_ptr<CollectionViewCell>
    collectionView_cellForItemAtIndexPath(CollectionView& collectionView, IndexPath indexPath) = 0;
};

} // namespace ui
