#pragma once

#include "platform/ui/ReusableCell.h"

namespace ui {

// One item of a collection view (see ReusableCell). The collection view makes cells from the
// factory registered for a reuse identifier and gives them their frame before the data source
// sets them up. The reuse identifier is set by the collection view that made the cell; it is
// empty for a cell made elsewhere.
class CollectionViewCell : public ReusableCell {
public:
    explicit CollectionViewCell(gfx::Rect frame = {}) : ReusableCell({}, frame) {}

private:
    friend class CollectionView;
};

} // namespace ui
