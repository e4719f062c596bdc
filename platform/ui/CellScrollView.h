#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ReusableCellPool.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Touch.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// What table and collection views share, under their own names for it (rows, items).
//
// Cells. Only the index paths in view have cells: showCells() asks for a cell when an index path
// comes into view and puts it back in the pool of its reuse identifier when the index path goes.
//
// Selection. One index path at most is selected; its cell, while it has one, shows it through its
// selected state.
//
// Touches. A finger on a cell highlights it; lifting the finger on it selects its index path,
// unhighlights it and tells the subclass. A finger that wanders off, starts dragging the view or
// is taken by another gesture (a tap recogniser inside a cell) only unhighlights.
//
// Cell is the view's cell class (a ReusableCell); its factories are called with FactoryArguments.
template <class Cell, class... FactoryArguments> class CellScrollView : public ScrollView {
public:
    using CellFactory = typename ReusableCellPool<Cell, FactoryArguments...>::Factory;

    // How far a finger may move before the touch is no longer a tap on its cell, in points.
    static constexpr double tapMovementLimit = 10;

    // Cells for a reuse identifier, made when its pool is empty; a later registration replaces
    // the earlier one, an empty factory removes it.
    void registerCellFactory(const std::string& reuseIdentifier, CellFactory factory) {
        m_reusePool.registerFactory(reuseIdentifier, std::move(factory));
    }

    void touchesBegan(const Touch& touch) override {
        auto self = weak_from_this().lock(); // a notice may let go of the view
        endHighlight();
        m_touchStart = touch.locationInView(this);
        auto indexPath = indexPathAtPoint(m_touchStart);
        if (!indexPath)
            return;
        m_touched = indexPath;
        if (auto cell = cellAt(*indexPath))
            cell->setHighlighted(true);
        cellDidHighlight(*indexPath);
    }
    void touchesMoved(const Touch& touch) override {
        if (!m_touched)
            return;
        gfx::Point location = touch.locationInView(this);
        if (std::hypot(location.x - m_touchStart.x, location.y - m_touchStart.y) > tapMovementLimit)
            endHighlight();
    }
    void touchesEnded(const Touch&) override {
        if (!m_touched)
            return;
        auto self = weak_from_this().lock();
        IndexPath indexPath = *m_touched;
        endHighlight();
        if (!hasIndexPath(indexPath))
            return;
        select(indexPath);
        cellWasTapped(indexPath);
    }
    void touchesCancelled(const Touch&) override { endHighlight(); }

protected:
    using ScrollView::ScrollView;

    ReusableCellPool<Cell, FactoryArguments...>& reusePool() { return m_reusePool; }

    // The cell showing the index path; none while it is out of view.
    std::shared_ptr<Cell> cellAt(IndexPath indexPath) const {
        auto it = m_visibleCells.find(indexPath);
        return it == m_visibleCells.end() ? nullptr : it->second;
    }
    std::optional<IndexPath> indexPathOf(const Cell& cell) const {
        for (auto& [indexPath, visible] : m_visibleCells) {
            if (visible.get() == &cell)
                return indexPath;
        }
        return std::nullopt;
    }
    // In index path order.
    const std::map<IndexPath, std::shared_ptr<Cell>>& cellsShown() const { return m_visibleCells; }
    std::vector<std::shared_ptr<Cell>> visibleCellList() const {
        std::vector<std::shared_ptr<Cell>> cells;
        cells.reserve(m_visibleCells.size());
        for (auto& entry : m_visibleCells)
            cells.push_back(entry.second);
        return cells;
    }
    std::vector<IndexPath> visibleIndexPaths() const {
        std::vector<IndexPath> indexPaths;
        indexPaths.reserve(m_visibleCells.size());
        for (auto& entry : m_visibleCells)
            indexPaths.push_back(entry.first);
        return indexPaths;
    }

    // Cells for exactly the index paths wanted (sorted): the cells of the others go back to their
    // pools, and each index path without a cell gets one from makeCell (a plain cell when it
    // answers none). Every cell shown is then placed where frameFor says, when it says, and laid
    // out.
    template <class MakeCell, class FrameFor>
    void showCells(const std::vector<IndexPath>& wanted, MakeCell makeCell, FrameFor frameFor) {
        for (auto it = m_visibleCells.begin(); it != m_visibleCells.end();) {
            if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
                ++it;
            } else {
                m_reusePool.enqueue(it->second);
                it = m_visibleCells.erase(it);
            }
        }
        for (auto& indexPath : wanted) {
            auto cell = cellAt(indexPath);
            if (!cell) {
                cell = makeCell(indexPath);
                if (!cell)
                    cell = std::make_shared<Cell>();
                // A data source that hands out a cell already showing another index path moves it
                // here.
                if (auto shown = indexPathOf(*cell))
                    m_visibleCells.erase(*shown);
                cell->setSelected(m_selected == indexPath);
                insertSubview(cell, 0);
                m_visibleCells[indexPath] = cell;
            }
            if (std::optional<gfx::Rect> frame = frameFor(indexPath))
                cell->setFrame(*frame);
            cell->layoutIfNeeded();
        }
    }
    // For a reload: every cell goes back to its pool; the selection and a touch's highlight go.
    void removeAllCells() {
        for (auto& entry : m_visibleCells)
            m_reusePool.enqueue(entry.second);
        m_visibleCells.clear();
        m_selected.reset();
        m_touched.reset();
    }

    const std::optional<IndexPath>& selectedIndexPath() const { return m_selected; }
    void select(IndexPath indexPath) {
        if (m_selected && *m_selected != indexPath) {
            if (auto previous = cellAt(*m_selected))
                previous->setSelected(false);
        }
        m_selected = indexPath;
        if (auto cell = cellAt(indexPath))
            cell->setSelected(true);
    }
    void deselect(IndexPath indexPath) {
        if (m_selected != indexPath)
            return;
        m_selected.reset();
        if (auto cell = cellAt(indexPath))
            cell->setSelected(false);
    }

private:
    // The index path under a point of the content; none between cells.
    virtual std::optional<IndexPath> indexPathAtPoint(gfx::Point point) = 0;
    virtual bool hasIndexPath(IndexPath indexPath) const = 0;
    // Notices of a finger on a cell.
    virtual void cellDidHighlight(IndexPath) {}
    virtual void cellDidUnhighlight(IndexPath) {}
    // After the tapped index path was selected.
    virtual void cellWasTapped(IndexPath indexPath) = 0;

    void endHighlight() {
        if (!m_touched)
            return;
        IndexPath indexPath = *m_touched;
        m_touched.reset();
        if (auto cell = cellAt(indexPath))
            cell->setHighlighted(false);
        cellDidUnhighlight(indexPath);
    }

    ReusableCellPool<Cell, FactoryArguments...> m_reusePool;
    std::map<IndexPath, std::shared_ptr<Cell>> m_visibleCells;
    std::optional<IndexPath> m_selected;
    std::optional<IndexPath> m_touched;
    gfx::Point m_touchStart;
};

} // namespace ui
