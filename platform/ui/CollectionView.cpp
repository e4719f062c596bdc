#include "platform/ui/CollectionView.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace ui {

CollectionView::CollectionView(gfx::Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame), m_layout(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()) {
    // The first layout loads the items, whatever the size.
    setNeedsLayout();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    ScrollView::setDelegate(delegate);
    m_delegate = std::move(delegate);
}

// Data

void CollectionView::loadIfNeeded() {
    if (!m_loaded && !m_loading)
        load();
}

void CollectionView::load() {
    m_loading = true;
    auto dataSource = this->dataSource();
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

bool CollectionView::contains(IndexPath indexPath) const {
    return indexPath.section < m_itemCounts.size() && indexPath.row < m_itemCounts[indexPath.section];
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(gfx::Point point) {
    loadIfNeeded();
    return m_layout->indexPathForItemAtPoint(point);
}

// Cells

void CollectionView::registerCellFactory(const std::string& reuseIdentifier, CellFactory factory) {
    if (factory)
        m_cellFactories[reuseIdentifier] = std::move(factory);
    else
        m_cellFactories.erase(reuseIdentifier);
}

std::shared_ptr<CollectionViewCell>
CollectionView::dequeueReusableCellWithReuseIdentifier_forIndexPath(const std::string& reuseIdentifier,
                                                                    IndexPath indexPath) {
    loadIfNeeded();
    std::shared_ptr<CollectionViewCell> cell;
    if (auto pool = m_reusePool.find(reuseIdentifier); pool != m_reusePool.end() && !pool->second.empty()) {
        cell = std::move(pool->second.back());
        pool->second.pop_back();
        cell->prepareForReuse();
    } else if (auto factory = m_cellFactories.find(reuseIdentifier); factory != m_cellFactories.end()) {
        cell = factory->second();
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

void CollectionView::enqueue(std::shared_ptr<CollectionViewCell> cell) {
    cell->removeFromSuperview();
    // A cell without an identifier cannot be asked for again; it simply goes.
    if (cell->reuseIdentifier().empty())
        return;
    auto& pool = m_reusePool[cell->reuseIdentifier()];
    pool.push_back(std::move(cell));
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(IndexPath indexPath) const {
    auto it = m_visibleCells.find(indexPath);
    return it == m_visibleCells.end() ? nullptr : it->second;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
    for (auto& [indexPath, visible] : m_visibleCells) {
        if (visible.get() == &cell)
            return indexPath;
    }
    return std::nullopt;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const {
    std::vector<std::shared_ptr<CollectionViewCell>> cells;
    cells.reserve(m_visibleCells.size());
    for (auto& entry : m_visibleCells)
        cells.push_back(entry.second);
    return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    std::vector<IndexPath> items;
    items.reserve(m_visibleCells.size());
    for (auto& entry : m_visibleCells)
        items.push_back(entry.first);
    return items;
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
        for (auto& entry : m_visibleCells)
            enqueue(entry.second);
        m_visibleCells.clear();
        m_selectedItem.reset();
        m_touchedItem.reset();
        load();
        keepContentOffsetInRange();
    } else if (!m_loaded) {
        load();
    } else if (bounds().width() != m_preparedWidth) {
        prepareLayout();
        keepContentOffsetInRange();
    }

    auto wanted = m_layout->indexPathsForItemsInRect(bounds());
    for (auto it = m_visibleCells.begin(); it != m_visibleCells.end();) {
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            ++it;
        } else {
            enqueue(it->second);
            it = m_visibleCells.erase(it);
        }
    }
    auto dataSource = this->dataSource();
    for (auto& indexPath : wanted) {
        auto cell = cellForItemAtIndexPath(indexPath);
        if (!cell) {
            if (dataSource)
                cell = dataSource->collectionView_cellForItemAtIndexPath(*this, indexPath);
            if (!cell)
                cell = std::make_shared<CollectionViewCell>();
            // A data source that hands out a cell already showing another item moves it here.
            if (auto shown = indexPathForCell(*cell))
                m_visibleCells.erase(*shown);
            cell->setSelected(m_selectedItem == indexPath);
            insertSubview(cell, 0);
            m_visibleCells[indexPath] = cell;
        }
        if (auto frame = m_layout->frameForItemAtIndexPath(indexPath))
            cell->setFrame(*frame);
        cell->layoutIfNeeded();
    }
    m_layingOut = false;
    if (m_reloadRequested)
        setNeedsLayout();
}

} // namespace ui
