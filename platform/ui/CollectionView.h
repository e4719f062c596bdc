#pragma once

#include "platform/ui/CellScrollView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/IndexPath.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// A grid of items in sections, laid out by a flow layout, on a scroll view.
//
// Data. The collection view asks its data source for the sections and items when it loads (at its
// first layout, or at reloadData(), hidden or not) and has its layout work out every item's frame;
// the content size is the layout's. Between loads it keeps what it was told, so a data source that
// changes must ask for a reload. A change of width lays the items out again.
//
// Cells. Only the items that the bounds show have cells, whatever the number of items: when an
// item comes into view the data source is asked for its cell, which it usually takes from
// dequeueReusableCellWithReuseIdentifier_forIndexPath: a cell from the pool of that identifier or
// a new one from the factory registered for it (the storyboard registers its scenes' prototypes),
// already sized and placed for the item so that its set-up can read its own size. When the item
// leaves the view its cell goes back to the pool. Every change of the offset (a finger, a
// deceleration, a program) lays the cells out at once.
//
// Touches. A finger on an item highlights its cell; lifting the finger on it (without dragging
// the grid) selects the item, unhighlights it and tells the delegate. One item is selected at a
// time; a reload clears the selection. (What it shares with the table: see CellScrollView.)
class CollectionView : public CellScrollView<CollectionViewCell> {
public:
    // Without a layout the collection view makes a flow layout of its own.
    explicit CollectionView(gfx::Rect frame = {}, std::shared_ptr<CollectionViewFlowLayout> layout = nullptr);

    const std::shared_ptr<CollectionViewFlowLayout>& collectionViewLayout() const { return m_layout; }

    std::shared_ptr<CollectionViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
        m_dataSource = std::move(dataSource);
    }
    // The delegate is also the scroll view's delegate, and the layout's when it answers the flow
    // layout's questions (CollectionViewDelegateFlowLayout).
    std::shared_ptr<CollectionViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);

    // A cell from the pool, else a new one from the registered factory, sized and placed for the
    // item. With no factory for the identifier (a mistake) the console says so and a plain cell
    // stands in.
    std::shared_ptr<CollectionViewCell>
    dequeueReusableCellWithReuseIdentifier_forIndexPath(const std::string& reuseIdentifier,
                                                        IndexPath indexPath);

    // Asks the data source and the layout again. Every cell on screen goes back to its pool and
    // the items in view get new ones; the selection is cleared and the offset is kept within the
    // new content.
    void reloadData();
    std::size_t numberOfSections();
    // 0 for a section that does not exist.
    std::size_t numberOfItemsInSection(std::size_t section);

    // The cell showing the item; none while the item is out of view or does not exist.
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(IndexPath indexPath) const {
        return cellAt(indexPath);
    }
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const {
        return indexPathOf(cell);
    }
    // The item at a point of the content (the collection view's own coordinates).
    std::optional<IndexPath> indexPathForItemAtPoint(gfx::Point point);
    // In index path order.
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const { return visibleCellList(); }
    std::vector<IndexPath> indexPathsForVisibleItems() const { return visibleIndexPaths(); }

    std::vector<IndexPath> indexPathsForSelectedItems() const;
    // A cell shows its selection only through its selected state (there is no selection
    // background to fade), so an animated deselection looks like an immediate one.
    void deselectItemAtIndexPath_animated(IndexPath indexPath, bool animated);

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override;

private:
    void loadIfNeeded();
    void load();
    void prepareLayout();
    void layoutVisibleCells();

    std::optional<IndexPath> indexPathAtPoint(gfx::Point point) override {
        return indexPathForItemAtPoint(point);
    }
    bool hasIndexPath(IndexPath indexPath) const override;
    void cellWasTapped(IndexPath indexPath) override;

    std::shared_ptr<CollectionViewFlowLayout> m_layout;
    std::weak_ptr<CollectionViewDataSource> m_dataSource;
    std::weak_ptr<CollectionViewDelegate> m_delegate;

    bool m_loaded = false;
    bool m_loading = false;
    bool m_reloadRequested = false;
    bool m_layingOut = false;
    std::vector<std::size_t> m_itemCounts;
    double m_preparedWidth = 0;
};

} // namespace ui
