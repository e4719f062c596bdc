/*
 * Does nothing, so a delegate needs to override only the notices it wants.
 */
#include "platform/ui/CollectionViewDelegate.h"

namespace ui {

void CollectionViewDelegate::collectionView_didSelectItemAtIndexPath(CollectionView&, IndexPath) {}

} // namespace ui
