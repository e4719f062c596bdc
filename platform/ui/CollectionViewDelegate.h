#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

namespace ui {

class CollectionView;

// What a collection view tells about taps on its items and about its scrolling. Every notice is
// optional: it does nothing unless overridden.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    // A tap selected the item; the collection view has marked it selected already.
    virtual void collectionView_didSelectItemAtIndexPath(CollectionView& collectionView, IndexPath indexPath);
};

} // namespace ui
