#pragma once

#include "platform/ui/CellScrollView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// Where scrolling to a row leaves it: at the top, in the middle or at the bottom of the table's
// bounds; None moves only as far as it takes to show the whole row.
enum class TableViewScrollPosition { None, Top, Middle, Bottom };

enum class TableViewSeparatorStyle { None, SingleLine };

// A vertical list of rows in sections, each section a header gap, its rows and a footer gap.
//
// Data. The table asks its data source for the sections and rows and its delegate for the
// heights when it loads: at its first layout, and again at each reloadData(). Between loads it
// keeps what it was told, so a data source that changes must ask for a reload.
//
// Scrolling. The table is a scroll view (see ScrollView) whose content is as wide as the table and
// as tall as all its sections. Only the rows that the bounds show have cells: the table asks for a
// cell when a row comes into view and puts it back in the pool of its reuse identifier when the
// row goes, so a long list costs no more cells than the screen shows. Every change of the offset
// (a finger, a deceleration, a program) lays the cells out at once.
//
// Touches. A finger on a row highlights it (the cell and the delegate hear it); lifting the
// finger on it selects the row, unhighlights it and tells the delegate. A finger that wanders off,
// starts dragging the table or is taken by another gesture (a tap recogniser inside a cell) only
// unhighlights. (What it shares with the collection view: see CellScrollView.)
class TableView : public CellScrollView<TableViewCell, const std::string&> {
public:
    static constexpr double defaultRowHeight = 44;

    explicit TableView(gfx::Rect frame = {});

    std::shared_ptr<TableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
        m_dataSource = std::move(dataSource);
    }
    // The delegate is also the scroll view's delegate.
    std::shared_ptr<TableViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    // The heights used where the delegate does not answer. Negative or non-finite heights count
    // as 0, wherever they come from.
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height) { m_rowHeight = height; }
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double height) { m_sectionHeaderHeight = height; }
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double height) { m_sectionFooterHeight = height; }
    TableViewSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(TableViewSeparatorStyle style);

    // Asks the data source and the delegate again. Every cell on screen goes back to its pool
    // and the rows in view get new ones; the selection is cleared and the offset is kept within
    // the new content.
    void reloadData();
    std::size_t numberOfSections();
    // 0 for a section that does not exist.
    std::size_t numberOfRowsInSection(std::size_t section);

    // A cell from the pool, or none.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier) {
        return reusePool().dequeue(reuseIdentifier);
    }
    // A cell from the pool, else a new one from the registered factory, else a plain cell with
    // that identifier.
    std::shared_ptr<TableViewCell>
    dequeueReusableCellWithIdentifier_forIndexPath(const std::string& reuseIdentifier, IndexPath indexPath);

    // The cell showing the row; none while the row is out of view or does not exist.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(IndexPath indexPath) const {
        return cellAt(indexPath);
    }
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const { return indexPathOf(cell); }
    // The row at a point of the content (the table's own coordinates); none between rows.
    std::optional<IndexPath> indexPathForRowAtPoint(gfx::Point point);
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const { return visibleCellList(); }
    std::vector<IndexPath> indexPathsForVisibleRows() const { return visibleIndexPaths(); }
    // Where the row lies in the content; an empty rectangle for a row that does not exist.
    gfx::Rect rectForRowAtIndexPath(IndexPath indexPath);

    // Brings the row into view at the position, within the content (an offset between the minimum
    // and the maximum content offset). A row that does not exist changes nothing.
    void scrollToRowAtIndexPath_atScrollPosition_animated(IndexPath indexPath,
                                                          TableViewScrollPosition position, bool animated);

    std::optional<IndexPath> indexPathForSelectedRow() const { return selectedIndexPath(); }
    void selectRowAtIndexPath(IndexPath indexPath);
    // A cell shows its selection only through its selected state (there is no selection
    // background to fade yet), so an animated deselection looks like an immediate one.
    void deselectRowAtIndexPath_animated(IndexPath indexPath, bool animated);

    void layoutSubviews() override;
    // A single-line separator draws a hairline along the bottom of each row shown, over its cell,
    // from a little in from the left edge.
    void drawOverSubviews(GraphicsContext& context, gfx::Rect rect) const override;

protected:
    void contentOffsetDidChange() override;

private:
    struct Section {
        double top = 0;
        double headerHeight = 0;
        std::vector<double> rowTops; // in the content
        std::vector<double> rowHeights;
        double footerHeight = 0;
        double bottom = 0;
    };

    void loadIfNeeded();
    void loadGeometry();
    std::vector<IndexPath> rowsInRect(gfx::Rect rect) const;
    void layoutVisibleCells();

    std::optional<IndexPath> indexPathAtPoint(gfx::Point point) override {
        return indexPathForRowAtPoint(point);
    }
    bool hasIndexPath(IndexPath indexPath) const override;
    void cellDidHighlight(IndexPath indexPath) override;
    void cellDidUnhighlight(IndexPath indexPath) override;
    void cellWasTapped(IndexPath indexPath) override;

    std::weak_ptr<TableViewDataSource> m_dataSource;
    std::weak_ptr<TableViewDelegate> m_delegate;
    double m_rowHeight = defaultRowHeight;
    double m_sectionHeaderHeight = 0;
    double m_sectionFooterHeight = 0;
    TableViewSeparatorStyle m_separatorStyle = TableViewSeparatorStyle::SingleLine;

    bool m_loaded = false;
    bool m_loading = false;
    bool m_reloadRequested = false;
    bool m_layingOut = false;
    std::vector<Section> m_sections;
    double m_contentHeight = 0;
};

} // namespace ui
