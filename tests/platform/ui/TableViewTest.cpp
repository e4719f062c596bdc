/*
 * Exercises TableView against a Rows object that serves as both data source and delegate. Rows
 * answers section and row counts and optional row, header and footer heights. It hands out cells
 * dequeued by identifier and records highlight, unhighlight and select events. The fixture gives a
 * 320 x 440 table with a factory only for Cell, which makes CountingCells that count their reuses.
 * Tests drive the table through layoutIfNeeded, setContentOffset, reloadData and the environment's
 * advance. They check row rectangles, which rows hold cells, cell reuse and scroll offsets. A
 * touch fixture adds a window and finger for highlighting, selection and dragging.
 */
#include "platform/ui/TableView.h"

#include "tests/fixtures/ui/PixelReader.h"
#include "tests/fixtures/ui/TestWindow.h"
#include "tests/fixtures/ui/TouchDriver.h"
#include "tests/fixtures/ui/UITestEnvironment.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using gfx::Rect;
using testing_support::TouchDriver;
using ui::IndexPath;
using ui::TableView;
using ui::TableViewCell;
using ui::TableViewScrollPosition;

namespace {

// Formats an index path as section.row; for example, {1, 2} gives 1.2. Used both as each cell's
// accessibility identifier and in event strings.
std::string name(IndexPath indexPath) {
    return std::to_string(indexPath.section) + "." + std::to_string(indexPath.row);
}

// A cell that counts how often it was handed out again.
class CountingCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    // Counts each prepareForReuse, which the table calls when it hands a pooled cell out again.
    // The base call comes first so the cell's own reset still runs.
    void prepareForReuse() override {
        TableViewCell::prepareForReuse();
        ++reuses;
    }
    int reuses = 0;
};

// Sections of rows; each cell carries its row's name as its accessibility identifier. Section 1
// (when there is one) uses cells of another identifier.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::size_t numberOfSectionsInTableView(TableView&) override { return rowsPerSection.size(); }
    std::size_t tableView_numberOfRowsInSection(TableView&, std::size_t section) override {
        return rowsPerSection.at(section);
    }
    std::shared_ptr<TableViewCell> tableView_cellForRowAtIndexPath(TableView& table,
                                                                   IndexPath indexPath) override {
        // Section 1 asks for Other, which has no factory in the fixture, so its cells come out as
        // plain TableViewCells rather than CountingCells.
        auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath(
            indexPath.section == 1 ? "Other" : "Cell", indexPath);
        cell->setAccessibilityIdentifier(name(indexPath));
        ++cellsAsked;
        return cell;
    }
    // Only rows listed in heights answer. Every other row gets nullopt, which leaves the table's
    // own rowHeight in force.
    std::optional<double> tableView_heightForRowAtIndexPath(TableView&, IndexPath indexPath) override {
        auto it = heights.find(indexPath);
        return it == heights.end() ? std::nullopt : std::optional(it->second);
    }
    // One answer for every section. Left empty, it defers to the table's own header height, and
    // the footer likewise.
    std::optional<double> tableView_heightForHeaderInSection(TableView&, std::size_t) override {
        return header;
    }
    std::optional<double> tableView_heightForFooterInSection(TableView&, std::size_t) override {
        return footer;
    }
    void tableView_didHighlightRowAtIndexPath(TableView&, IndexPath indexPath) override {
        events.push_back("highlight " + name(indexPath));
    }
    void tableView_didUnhighlightRowAtIndexPath(TableView&, IndexPath indexPath) override {
        events.push_back("unhighlight " + name(indexPath));
    }
    // Looks the cell up during the callback, so the event records whether the table marked the
    // cell selected before telling the delegate.
    void tableView_didSelectRowAtIndexPath(TableView& table, IndexPath indexPath) override {
        auto cell = table.cellForRowAtIndexPath(indexPath);
        events.push_back("select " + name(indexPath) + (cell && cell->isSelected() ? " (selected)" : ""));
    }

    // Defaults to one section of 100 rows: at 44 points a row, that is 4400 points of content in
    // the 440-point table.
    std::vector<std::size_t> rowsPerSection{100};
    std::map<IndexPath, double> heights;
    std::optional<double> header, footer;
    std::vector<std::string> events;
    // Counts every cell request, whether the cell then came from the pool or from the factory.
    int cellsAsked = 0;
};

} // namespace

class TableViewTest : public testing_support::UITestEnvironment {
protected:
    // One Rows object acts as data source and delegate. Only Cell has a factory, so Other cells
    // are made plain.
    TableViewTest() {
        table->setDataSource(rows);
        table->setDelegate(rows);
        table->registerCellFactory(
            "Cell", [](const std::string& identifier) { return std::make_shared<CountingCell>(identifier); });
    }

    // Collects the accessibility identifiers of visibleCells in the order the table gives them,
    // which the tests expect to run from the top row down.
    std::vector<std::string> visibleNames() const {
        std::vector<std::string> names;
        for (auto& cell : table->visibleCells())
            names.push_back(cell->accessibilityIdentifier());
        return names;
    }

    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect{0, 0, 320, 440});
};

// With a 15-point header and a 0.5-point footer, section 0 is 15 + 44 + 44 + 0.5 = 103.5 points.
// Row 1.0 starts at 103.5 + 15 = 118.5 and is 60 tall, ending at 178.5. Rows 1.1 and 1.2 answer -5
// and NaN and take 0 points. The footer then brings the content to 179. Section 2 does not exist,
// so it has 0 rows and an empty rect.
TEST_F(TableViewTest, SectionsStackHeaderRowsAndFooterWithTheDelegatesHeightsOrTheTables) {
    rows->rowsPerSection = {2, 3};
    rows->header = 15;
    rows->footer = 0.5;
    rows->heights = {{{1, 0}, 60}, {{1, 1}, -5}, {{1, 2}, NAN}};
    table->layoutIfNeeded();

    EXPECT_EQ(table->numberOfSections(), 2u);
    EXPECT_EQ(table->numberOfRowsInSection(1), 3u);
    EXPECT_EQ(table->numberOfRowsInSection(2), 0u);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), (Rect{0, 15, 320, 44}));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), (Rect{0, 59, 320, 44}));
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), (Rect{0, 103.5 + 15, 320, 60}));
    // Heights that make no sense count as none: such rows take no room and get no cell.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 1}), (Rect{0, 178.5, 320, 0}));
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 2}), (Rect{0, 178.5, 320, 0}));
    EXPECT_EQ(table->rectForRowAtIndexPath({2, 0}), Rect{});
    EXPECT_EQ(table->contentSize().height, 179);
    // Only rows with height get cells, so 1.1 and 1.2 are absent, and the cell of 1.0 carries the
    // Other identifier.
    EXPECT_EQ(visibleNames(), (std::vector<std::string>{"0.0", "0.1", "1.0"}));
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 0})->frame(), table->rectForRowAtIndexPath({1, 0}));
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 0})->reuseIdentifier(), "Other");

    // Unanswered heights are the table's own.
    rows->header.reset();
    rows->footer.reset();
    rows->heights.clear();
    table->setRowHeight(50);
    table->setSectionHeaderHeight(10);
    table->reloadData();
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 2}), (Rect{0, 10 + 100 + 10 + 100, 320, 50}));
    EXPECT_EQ(table->contentSize().height, 270);
}

// 440 points of 44-point rows give exactly 10 cells, rows 0 to 9.
TEST_F(TableViewTest, OnlyTheRowsInViewHaveCellsAndCellsThatLeaveAreHandedOutAgain) {
    table->layoutIfNeeded();
    EXPECT_EQ(table->visibleCells().size(), 10u);
    EXPECT_NE(table->cellForRowAtIndexPath({0, 9}), nullptr);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 10}), nullptr);
    auto first = table->cellForRowAtIndexPath({0, 0});

    // Offset 22 adds row 10, so 11 cells have been asked for by now.
    table->setContentOffset({0, 22}, false); // half a row: 11 rows show
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), (IndexPath{0, 0}));
    EXPECT_EQ(table->indexPathsForVisibleRows().back(), (IndexPath{0, 10}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), first); // kept, not asked again

    // 880 = 20 * 44, so rows 20 to 29 fill the view. The 11 cells that left come off the table,
    // leaving 10 subviews, and 10 of them are handed out again: 11 + 10 requests in all.
    table->setContentOffset({0, 880}, false);
    EXPECT_EQ(visibleNames().front(), "0.20");
    EXPECT_EQ(visibleNames().back(), "0.29");
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(table->subviews().size(), 10u);
    // The cells of rows 20 to 29 are those of the rows that left.
    int reused = 0;
    for (auto& cell : table->visibleCells())
        reused += std::static_pointer_cast<CountingCell>(cell)->reuses;
    EXPECT_EQ(reused, 10);
    EXPECT_EQ(rows->cellsAsked, 11 + 10);

    // A cell's frame is in the content, so the row shows where the offset puts it.
    auto screen = std::make_shared<ui::View>(Rect{0, 0, 320, 480});
    screen->addSubview(table);
    auto cell = table->cellForRowAtIndexPath({0, 21});
    EXPECT_EQ(cell->frame(), (Rect{0, 21 * 44, 320, 44}));
    EXPECT_EQ(cell->convertRectToView(cell->bounds(), screen.get()), (Rect{0, 44, 320, 44}));
    EXPECT_EQ(table->indexPathForCell(*cell), (IndexPath{0, 21}));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 21 * 44 + 1}), (IndexPath{0, 21}));
}

// With 10 rows per section, section 1 fills 440 to 880, so offset 440 shows only its rows. Their
// Other identifier has no factory, so they are plain cells. Back at 0, the Cell rows are
// CountingCells from the factory.
TEST_F(TableViewTest, CellsComeFromThePoolOfTheirOwnIdentifierOrTheFactory) {
    rows->rowsPerSection = {10, 10};
    table->layoutIfNeeded();
    table->setContentOffset({0, 440}, false); // section 1 only: its cells are new
    for (auto& cell : table->visibleCells()) {
        EXPECT_EQ(cell->reuseIdentifier(), "Other");
        EXPECT_EQ(std::dynamic_pointer_cast<CountingCell>(cell), nullptr); // no factory for it
    }
    table->setContentOffset({0, 0}, false);
    for (auto& cell : table->visibleCells()) {
        EXPECT_EQ(cell->reuseIdentifier(), "Cell");
        ASSERT_NE(std::dynamic_pointer_cast<CountingCell>(cell), nullptr);
    }
    // Without an index path, an identifier with neither pooled cells nor a factory yields nullptr.
    // Other yields a cell, because section 1's cells left the view when the offset returned to 0.
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("Unknown"), nullptr);
    auto other = table->dequeueReusableCellWithIdentifier("Other");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->reuseIdentifier(), "Other");
}

// Row 70 spans 3080 to 3124, inside the view at offset 3000. Reloading with 12 rows makes 528
// points of content, so the offset is pulled back to 528 - 440 = 88 and rows 2 to 11 show; the
// selection is dropped. With 3 rows the content is shorter than the table, so the offset returns
// to 0.
TEST_F(TableViewTest, ReloadAsksAgainAndKeepsTheOffsetWithinTheNewContent) {
    table->layoutIfNeeded();
    table->setContentOffset({0, 3000}, false);
    table->selectRowAtIndexPath({0, 70});
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 70})->isSelected());

    rows->rowsPerSection = {12};
    table->reloadData();
    EXPECT_EQ(table->contentOffset().y, 12 * 44 - 440);
    EXPECT_EQ(visibleNames().front(), "0.2");
    EXPECT_EQ(visibleNames().back(), "0.11");
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    for (auto& cell : table->visibleCells())
        EXPECT_FALSE(cell->isSelected());

    rows->rowsPerSection = {3};
    table->reloadData();
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(table->visibleCells().size(), 3u);

    // Without a data source there is nothing to show.
    rows.reset();
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 0u);
    EXPECT_TRUE(table->visibleCells().empty());
    EXPECT_TRUE(table->subviews().empty());
}

// The first cell request calls reloadData mid-layout. That pass still ends with 10 cells, so the
// reload waits. Changing the rows to 3 and advancing by 0 runs the pending reload, which now sees
// 3 rows.
TEST_F(TableViewTest, AReloadAskedForFromInsideAnAnswerRunsAtTheNextLayoutPass) {
    // A data source that reloads while the table asks it for cells.
    class Reloading : public Rows {
    public:
        std::shared_ptr<TableViewCell> tableView_cellForRowAtIndexPath(TableView& table,
                                                                       IndexPath indexPath) override {
            // Post-decrement makes only the first request reload: 1 > 0 fires and leaves 0, and
            // later calls see 0 > 0.
            if (reloads-- > 0)
                table.reloadData();
            return Rows::tableView_cellForRowAtIndexPath(table, indexPath);
        }
        int reloads = 1;
    };
    auto reloading = std::make_shared<Reloading>();
    // Only the data source is replaced; the delegate stays the fixture's Rows.
    table->setDataSource(reloading);
    table->layoutIfNeeded();
    EXPECT_EQ(table->visibleCells().size(), 10u);
    reloading->rowsPerSection = {3};
    advance(0);
    EXPECT_EQ(visibleNames(), (std::vector<std::string>{"0.0", "0.1", "0.2"}));
}

// The table is 220 tall, and row 10 spans 440 to 484. Top puts 440 at the top. Middle centres 462,
// giving 462 - 110 = 352. Bottom gives 484 - 220 = 264. None moves only as far as needed, or not
// at all when the row is already in view. Offsets are clamped to 0 and to 2200 - 220 = 1980. An
// index path outside the table leaves the offset unchanged.
TEST_F(TableViewTest, ScrollingToARowPutsItWhereAskedWithinTheContent) {
    rows->rowsPerSection = {50};
    table->setFrame({0, 0, 320, 220});
    struct Case {
        double from;
        IndexPath row;
        TableViewScrollPosition position;
        double expected;
    };
    const Case cases[] = {
        {0, {0, 10}, TableViewScrollPosition::Top, 440},
        {0, {0, 10}, TableViewScrollPosition::Middle, 440 + 22 - 110},
        {0, {0, 10}, TableViewScrollPosition::Bottom, 484 - 220},
        {0, {0, 10}, TableViewScrollPosition::None, 484 - 220}, // below: just into view
        {600, {0, 10}, TableViewScrollPosition::None, 440},     // above: just into view
        {400, {0, 10}, TableViewScrollPosition::None, 400},     // in view: stays
        {0, {0, 49}, TableViewScrollPosition::Top, 2200 - 220}, // not past the end
        {600, {0, 0}, TableViewScrollPosition::Bottom, 0},      // not before the start
        {600, {0, 50}, TableViewScrollPosition::Top, 600},      // no such row
        {600, {1, 0}, TableViewScrollPosition::Top, 600},       // no such section
    };
    for (const auto& c : cases) {
        table->setContentOffset({0, c.from}, false);
        table->scrollToRowAtIndexPath_atScrollPosition_animated(c.row, c.position, false);
        EXPECT_EQ(table->contentOffset().y, c.expected) << name(c.row) << " from " << c.from;
        // Every valid row scrolled to ends up with a cell; the out-of-range ones get none.
        EXPECT_EQ(table->cellForRowAtIndexPath(c.row) != nullptr, c.row.section == 0 && c.row.row < 50);
    }

    // An empty table has nothing to scroll to.
    rows->rowsPerSection = {0};
    table->reloadData();
    table->scrollToRowAtIndexPath_atScrollPosition_animated({0, 0}, TableViewScrollPosition::Bottom, true);
    EXPECT_EQ(table->contentOffset().y, 0);
}

// Row 99 ends at 4400, so Bottom targets 4400 - 440 = 3960. The animated call leaves the offset at
// 0 until time advances. Halfway through the duration, the offset lies strictly between the two
// ends. The first visible row is floor(halfway / 44), so rows are laid out during the animation.
TEST_F(TableViewTest, AnAnimatedScrollMovesTheOffsetOverTimeWithTheRowsInViewFollowing) {
    table->layoutIfNeeded();
    table->scrollToRowAtIndexPath_atScrollPosition_animated({0, 99}, TableViewScrollPosition::Bottom, true);
    EXPECT_EQ(table->contentOffset().y, 0);
    advance(TableView::scrollAnimationDuration / 2);
    double halfway = table->contentOffset().y;
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 3960);
    EXPECT_EQ(table->indexPathsForVisibleRows().front().row, static_cast<std::size_t>(halfway / 44));
    advance(TableView::scrollAnimationDuration / 2);
    EXPECT_EQ(table->contentOffset().y, 3960);
    EXPECT_EQ(visibleNames().back(), "0.99");
    EXPECT_EQ(table->visibleCells().size(), 10u);
}

// Adds a 20-point header to each section, puts the table in a test window and lays it out before
// each touch test.
class TableViewTouchTest : public TableViewTest {
protected:
    TableViewTouchTest() {
        rows->header = 20;
        window->addSubview(table);
        table->layoutIfNeeded();
    }

    // Takes a row's centre in the content and converts it out of the table, with a null target
    // view, into the coordinates the finger is driven in. The current content offset is therefore
    // applied.
    gfx::Point rowCenter(IndexPath indexPath) {
        return table->convertPointToView(table->rectForRowAtIndexPath(indexPath).center(), nullptr);
    }

    std::shared_ptr<testing_support::TestWindow> window = testing_support::TestWindow::make();
    TouchDriver finger{*window};
};

// At offset 100 with the 20-point header, row 4 spans 196 to 240 in the content, 96 to 140 on
// screen. Down highlights the row; up unhighlights it and then selects it, and the delegate
// already sees the cell selected. Tapping row 5 moves the single selection there, and
// deselectRowAtIndexPath clears it.
TEST_F(TableViewTouchTest, ATapHighlightsThenSelectsItsRow) {
    table->setContentOffset({0, 100}, false);
    finger.down(rowCenter({0, 4}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 4})->isHighlighted());
    finger.up();
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 4})->isHighlighted());
    EXPECT_EQ(rows->events,
              (std::vector<std::string>{"highlight 0.4", "unhighlight 0.4", "select 0.4 (selected)"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 4}));

    rows->events.clear();
    finger.tap(rowCenter({0, 5}));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 4})->isSelected());
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 5})->isSelected());
    table->deselectRowAtIndexPath_animated({0, 5}, true);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 5})->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
}

// A 30-point move passes the 20 points that tell a drag from a tap, so the row unhighlights and is
// never selected. Cancelling a touch likewise only unhighlights.
TEST_F(TableViewTouchTest, AFingerThatMovesOffOrIsCancelledOnlyUnhighlights) {
    finger.down(rowCenter({0, 2}));
    finger.move({rowCenter({0, 2}).x, rowCenter({0, 2}).y + 30});
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 2})->isHighlighted());
    finger.up();
    // At offset 0 the downward drag pulled the rows past the top, and a second lets them settle
    // before the next touch.
    advance(1); // the rows the finger pulled down come back to rest
    finger.down(rowCenter({0, 3}));
    finger.cancel();
    EXPECT_EQ(rows->events, (std::vector<std::string>{"highlight 0.2", "unhighlight 0.2", "highlight 0.3",
                                                      "unhighlight 0.3"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);

    // The header's gap is no row.
    rows->events.clear();
    // (100, 10) lies inside the first section's 20-point header, above row 0, so the tap reaches
    // no row and no event is recorded.
    finger.tap({100, 10});
    EXPECT_TRUE(rows->events.empty());
}

// Row 6's centre sits at 20 + 6 * 44 + 22 = 306. Twelve moves of 20 points, one frame apart, take
// the finger 240 points up and the offset to 240, where row 5 (20 + 5 * 44 = 240) is the first
// visible. The finger rests half a second before lifting, and the offset is still 240 afterwards.
// The drag unhighlights row 6 and selects nothing.
TEST_F(TableViewTouchTest, AFingerDragsTheRowsAlongAndADragSelectsNothing) {
    gfx::Point start = rowCenter({0, 6});
    finger.down(start);
    for (int i = 1; i <= 12; ++i) {
        advance(ui::ScrollView::frameInterval);
        finger.move({start.x, start.y - 20 * i});
    }
    // The rows keep up with the finger, the 20 points that told a drag from a tap included.
    EXPECT_EQ(table->contentOffset().y, 240);
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), (IndexPath{0, 5}));
    advance(0.5);
    finger.up();
    EXPECT_EQ(rows->events, (std::vector<std::string>{"highlight 0.6", "unhighlight 0.6"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    EXPECT_EQ(table->contentOffset().y, 240);
}

// No header here, so rows 0 and 1 end at 44 and 88 in the content; at offset 10 they end at 34 and
// 78 on screen. Samples at 33.75 and 77.75 fall on the separators. 33.25, just above, stays white,
// as does x = 5, which lies left of the separator's inset.
TEST_F(TableViewTest, SingleLineSeparatorsAreDrawnAlongTheRowsShownOverTheirCells) {
    const gfx::Color white = gfx::Color::whiteColor(), separator = gfx::Color::rgb255(200, 199, 204);
    table->setBackgroundColor(white);
    table->setContentOffset({0, 10}, false);
    auto pixels = testing_support::render(table);
    // Row 0 ends at 44 in the content, 34 on screen; the line is the row's last pixel.
    EXPECT_TRUE(pixels.shows({100, 33.75}, separator));
    EXPECT_TRUE(pixels.shows({100, 77.75}, separator));
    EXPECT_TRUE(pixels.shows({100, 33.25}, white));
    EXPECT_TRUE(pixels.shows({5, 33.75}, white)); // left of the inset

    // With separators turned off, the rendered table is expected to show nothing against the white
    // background.
    table->setSeparatorStyle(ui::TableViewSeparatorStyle::None);
    EXPECT_FALSE(testing_support::render(table).hasInk({0, 0, 320, 440}, white, 8));
}
