/*
 * Loads item counts from the data source, has the flow layout compute frames, and keeps cells only
 * for the items in the bounds. Two flags guard re-entry: while m_loading or m_layingOut is set,
 * reloadData only sets m_reloadRequested and asks for a layout, which layoutVisibleCells carries
 * out once the current pass ends. Each layout pass and each offset change run layoutVisibleCells,
 * which first reloads, loads or re-prepares the layout as needed and then lets showCells swap the
 * cells.
 */
#include "platform/ui/CollectionView.h"

#include "platform/core/Log.h"

namespace ui {

CollectionView::CollectionView(gfx::Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : CellScrollView(frame),
      m_layout(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()) {
    // The first layout loads the items, whatever the size.
    setNeedsLayout();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    // Both the scroll view and this class keep the delegate, so scroll callbacks and item
    // callbacks reach the same object.
    ScrollView::setDelegate(delegate);
    m_delegate = std::move(delegate);
}

// Data

void CollectionView::loadIfNeeded() {
    // The m_loading check stops a data source that asks for counts during load from starting a
    // second load over a half-filled m_itemCounts.
    if (!m_loaded && !m_loading)
        load();
}

void CollectionView::load() {
    m_loading = true;
    auto dataSource = this->dataSource();
    // No data source gives zero sections, so every index path is out of range.
    std::size_t sections = dataSource ? dataSource->numberOfSectionsInCollectionView(*this) : 0;
    m_itemCounts.assign(sections, 0);
    for (std::size_t s = 0; s < sections; ++s)
        m_itemCounts[s] = dataSource->collectionView_numberOfItemsInSection(*this, s);
    m_loaded = true;
    m_loading = false;
    prepareLayout();
}

void CollectionView::prepareLayout() {
    // Answers asked for here (the delegate's sizes) may ask for a reload: it waits for the next
    // layout pass rather than rebuild the layout under way.
    m_loading = true;
    m_preparedWidth = bounds().width();
    m_layout->prepareLayout(*this);
    setContentSize(m_layout->collectionViewContentSize());
    m_loading = false;
}

void CollectionView::reloadData() {
    m_reloadRequested = true;
    if (m_layingOut || m_loading) {
        setNeedsLayout();
        return;
    }
    layoutVisibleCells();
}

std::size_t CollectionView::numberOfSections() {
    loadIfNeeded();
    return m_itemCounts.size();
}

std::size_t CollectionView::numberOfItemsInSection(std::size_t section) {
    loadIfNeeded();
    return section < m_itemCounts.size() ? m_itemCounts[section] : 0;
}

bool CollectionView::hasIndexPath(IndexPath indexPath) const {
    return indexPath.section < m_itemCounts.size() && indexPath.row < m_itemCounts[indexPath.section];
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(gfx::Point point) {
    loadIfNeeded();
    return m_layout->indexPathForItemAtPoint(point);
}

// Cells

std::shared_ptr<CollectionViewCell>
CollectionView::dequeueReusableCellWithReuseIdentifier_forIndexPath(const std::string& reuseIdentifier,
                                                                    IndexPath indexPath) {
    loadIfNeeded();
    std::shared_ptr<CollectionViewCell> cell = reusePool().dequeue(reuseIdentifier);
    if (!cell) {
        if (auto factory = reusePool().factory(reuseIdentifier))
            cell = (*factory)();
    }
    if (!cell) {
        core::log("CollectionView: no cell registered for the reuse identifier %s", reuseIdentifier);
        cell = std::make_shared<CollectionViewCell>();
    }
    cell->setReuseIdentifier(reuseIdentifier);
    if (auto frame = m_layout->frameForItemAtIndexPath(indexPath))
        cell->setFrame(*frame);
    return cell;
}

// Layout

void CollectionView::layoutSubviews() {
    layoutVisibleCells();
}

void CollectionView::contentOffsetDidChange() {
    layoutVisibleCells();
}

void CollectionView::layoutVisibleCells() {
    if (m_layingOut || m_loading)
        return;
    auto self = weak_from_this().lock(); // a data source's answer may let go of the collection view
    m_layingOut = true;
    if (m_reloadRequested) {
        m_reloadRequested = false;
        // Cells go back to their pools before load, so the data source's dequeue calls can reuse
        // them.
        removeAllCells();
        load();
        // The new content may be smaller; the offset is pulled back into its range.
        keepContentOffsetInRange();
    } else if (!m_loaded) {
        load();
    } else if (bounds().width() != m_preparedWidth) {
        prepareLayout();
        keepContentOffsetInRange();
    }

    auto dataSource = this->dataSource();
    showCells(
        m_layout->indexPathsForItemsInRect(bounds()),
        [&](IndexPath indexPath) {
            return dataSource ? dataSource->collectionView_cellForItemAtIndexPath(*this, indexPath) : nullptr;
        },
        [&](IndexPath indexPath) { return m_layout->frameForItemAtIndexPath(indexPath); });
    m_layingOut = false;
    // A reload asked for during this pass, say from a data source's cell answer, runs on the next
    // layout.
    if (m_reloadRequested)
        setNeedsLayout();
}

} // namespace ui
