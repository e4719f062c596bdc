/*
 * Lays out a vertical table from its data source and delegate. loadGeometry asks once for
 * sections, rows and heights and stores each row's top and height. layoutVisibleCells passes the
 * rows the bounds cross to the base's showCells, with the data source making their cells. A reload
 * sets a flag that the next layout acts on. Point lookups, row rectangles and scrolling all read
 * the stored geometry, loading it first if nothing is loaded.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

double usableHeight(double height) {
    // For example, -5, NaN or infinity give 0, and 30 stays 30.
    return std::isfinite(height) && height > 0 ? height : 0;
}

} // namespace

TableView::TableView(gfx::Rect frame) : CellScrollView(frame) {
    // The first layout loads the rows, whatever the size.
    setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    ScrollView::setDelegate(delegate);
    m_delegate = std::move(delegate);
}

// Data

void TableView::loadIfNeeded() {
    if (!m_loaded && !m_loading)
        loadGeometry();
}

void TableView::loadGeometry() {
    // While loading, loadIfNeeded does nothing, so a data source that queries the table during a
    // load starts no second load.
    m_loading = true;
    m_sections.clear();
    auto dataSource = this->dataSource();
    auto delegate = this->delegate();
    // Without a data source there are no sections, so the loop never reaches the data source calls
    // below.
    std::size_t sectionCount = dataSource ? dataSource->numberOfSectionsInTableView(*this) : 0;
    double y = 0;
    for (std::size_t s = 0; s < sectionCount; ++s) {
        Section section;
        section.top = y;
        std::optional<double> header;
        if (delegate)
            header = delegate->tableView_heightForHeaderInSection(*this, s);
        // The delegate's answer wins over the table-wide height; with no answer and the default
        // header height, the header is 0.
        section.headerHeight = usableHeight(header.value_or(m_sectionHeaderHeight));
        y += section.headerHeight;
        std::size_t rowCount = dataSource->tableView_numberOfRowsInSection(*this, s);
        section.rowTops.reserve(rowCount);
        section.rowHeights.reserve(rowCount);
        for (std::size_t r = 0; r < rowCount; ++r) {
            std::optional<double> height;
            if (delegate)
                height = delegate->tableView_heightForRowAtIndexPath(*this, {s, r});
            // For example, a header of 20 and two rows of 44 give row tops 20 and 64 and a section
            // bottom of 108.
            section.rowTops.push_back(y);
            section.rowHeights.push_back(usableHeight(height.value_or(m_rowHeight)));
            y += section.rowHeights.back();
        }
        std::optional<double> footer;
        if (delegate)
            footer = delegate->tableView_heightForFooterInSection(*this, s);
        section.footerHeight = usableHeight(footer.value_or(m_sectionFooterHeight));
        y += section.footerHeight;
        section.bottom = y;
        m_sections.push_back(std::move(section));
    }
    m_contentHeight = y;
    // Content is exactly as tall as the bottom of the last section.
    setContentSize({bounds().width(), m_contentHeight});
    m_loaded = true;
    m_loading = false;
}

void TableView::reloadData() {
    m_reloadRequested = true;
    if (m_layingOut) {
        // Asked from inside a data source's answer: the layout under way finishes with the old
        // rows and the next layout pass reloads.
        setNeedsLayout();
        return;
    }
    layoutVisibleCells();
}

std::size_t TableView::numberOfSections() {
    loadIfNeeded();
    return m_sections.size();
}

std::size_t TableView::numberOfRowsInSection(std::size_t section) {
    loadIfNeeded();
    // Counts come from the stored heights, not from the data source.
    return section < m_sections.size() ? m_sections[section].rowHeights.size() : 0;
}

bool TableView::hasIndexPath(IndexPath indexPath) const {
    return indexPath.section < m_sections.size() &&
           indexPath.row < m_sections[indexPath.section].rowHeights.size();
}

gfx::Rect TableView::rectForRowAtIndexPath(IndexPath indexPath) {
    loadIfNeeded();
    if (!hasIndexPath(indexPath))
        return {};
    auto& section = m_sections[indexPath.section];
    // Every row spans the full width of the bounds from x 0.
    return {0, section.rowTops[indexPath.row], bounds().width(), section.rowHeights[indexPath.row]};
}

std::vector<IndexPath> TableView::rowsInRect(gfx::Rect rect) const {
    std::vector<IndexPath> rows;
    if (rect.height() <= 0)
        return rows;
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        auto& section = m_sections[s];
        // Sections entirely above or below the rectangle are skipped without a search.
        if (section.bottom <= rect.minY() || section.top >= rect.maxY())
            continue;
        // The last row starting at or above the rectangle's top, then down while rows start above
        // its bottom. Rows of no height show nothing and get no cell.
        auto& tops = section.rowTops;
        // For example, tops {0, 44, 88} and a top of 50: upper_bound gives 2, and stepping back
        // gives row 1, which starts at 44.
        std::size_t first = std::upper_bound(tops.begin(), tops.end(), rect.minY()) - tops.begin();
        if (first > 0)
            --first;
        for (std::size_t r = first; r < tops.size() && tops[r] < rect.maxY(); ++r) {
            if (section.rowHeights[r] > 0 && tops[r] + section.rowHeights[r] > rect.minY())
                rows.push_back({s, r});
        }
    }
    return rows;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(gfx::Point point) {
    loadIfNeeded();
    // A point left or right of the bounds' width hits no row.
    if (point.x < 0 || point.x >= bounds().width())
        return std::nullopt;
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        auto& section = m_sections[s];
        if (point.y < section.top || point.y >= section.bottom)
            continue;
        // The last row starting at or above the point, when the point falls inside it.
        auto& tops = section.rowTops;
        std::size_t after = std::upper_bound(tops.begin(), tops.end(), point.y) - tops.begin();
        // For example, tops {20, 64} with heights 44: y 50 gives after 1 and row 0. y 10 gives
        // after 0: the header, so none.
        if (after > 0 && point.y < tops[after - 1] + section.rowHeights[after - 1])
            return IndexPath{s, after - 1};
        // Sections do not overlap, so a point in this section's header or footer gap is in no
        // other row.
        return std::nullopt;
    }
    return std::nullopt;
}

// Cells

std::shared_ptr<TableViewCell>
TableView::dequeueReusableCellWithIdentifier_forIndexPath(const std::string& reuseIdentifier, IndexPath) {
    if (auto cell = dequeueReusableCellWithIdentifier(reuseIdentifier))
        return cell;
    // A factory that makes nothing falls through to a plain cell.
    if (auto factory = reusePool().factory(reuseIdentifier)) {
        if (auto cell = (*factory)(reuseIdentifier))
            return cell;
    }
    return std::make_shared<TableViewCell>(reuseIdentifier);
}

// Layout

void TableView::layoutSubviews() {
    layoutVisibleCells();
}

void TableView::layoutVisibleCells() {
    // Makes re-entry from a data source's answer a no-op.
    if (m_layingOut)
        return;
    auto self = weak_from_this().lock(); // a data source's answer may let go of the table
    m_layingOut = true;
    if (m_reloadRequested) {
        m_reloadRequested = false;
        // Old cells go before the geometry is rebuilt, so no cell stays attached to a row that may
        // no longer exist.
        removeAllCells();
        loadGeometry();
        // The new content may be shorter than the old offset allows.
        keepContentOffsetInRange();
    } else {
        loadIfNeeded();
    }
    // Set on every pass because the bounds' width may change without a reload.
    setContentSize({bounds().width(), m_contentHeight});

    auto dataSource = this->dataSource();
    showCells(
        rowsInRect(bounds()),
        [&](IndexPath indexPath) {
            return dataSource ? dataSource->tableView_cellForRowAtIndexPath(*this, indexPath) : nullptr;
        },
        [&](IndexPath indexPath) { return std::optional(rectForRowAtIndexPath(indexPath)); });
    m_layingOut = false;
    // A reload asked inside the cell callbacks set the flag again, so another pass is scheduled.
    if (m_reloadRequested)
        setNeedsLayout();
}

// Scrolling

void TableView::contentOffsetDidChange() {
    // Every offset change, animated or not, lays the cells out at once.
    layoutVisibleCells();
}

void TableView::scrollToRowAtIndexPath_atScrollPosition_animated(IndexPath indexPath,
                                                                 TableViewScrollPosition position,
                                                                 bool animated) {
    loadIfNeeded();
    if (!hasIndexPath(indexPath))
        return;
    gfx::Rect row = rectForRowAtIndexPath(indexPath);
    double height = bounds().height();
    double y = contentOffset().y;
    switch (position) {
    case TableViewScrollPosition::Top:
        y = row.minY();
        break;
    case TableViewScrollPosition::Middle:
        y = row.midY() - height / 2;
        break;
    case TableViewScrollPosition::Bottom:
        y = row.maxY() - height;
        break;
    case TableViewScrollPosition::None:
        // For example, offset 0, height 400 and a row from 450 to 494 give y = 94, just enough to
        // show its bottom.
        if (row.minY() < y)
            y = row.minY();
        else if (row.maxY() > y + height)
            y = row.maxY() - height;
        break;
    }
    // Keeps, for example, Bottom on the first row from scrolling above the content.
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

} // namespace ui
