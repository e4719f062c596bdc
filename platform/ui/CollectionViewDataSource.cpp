/*
 * A data source that does not override this has one section.
 */
#include "platform/ui/CollectionViewDataSource.h"

namespace ui {

std::size_t CollectionViewDataSource::numberOfSectionsInCollectionView(CollectionView&) {
    return 1;
}

} // namespace ui
