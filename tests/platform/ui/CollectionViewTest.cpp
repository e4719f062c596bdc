#include "platform/ui/CollectionView.h"

#include "platform/ui/CollectionViewDelegateFlowLayout.h"
#include "tests/fixtures/ui/TestWindow.h"
#include "tests/fixtures/ui/TouchDriver.h"
#include "tests/fixtures/ui/UITestEnvironment.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using gfx::Rect;
using gfx::Size;
using testing_support::TouchDriver;
using ui::CollectionView;
using ui::CollectionViewCell;
using ui::CollectionViewFlowLayout;
using ui::IndexPath;

namespace {

std::string name(IndexPath indexPath) {
    return std::to_string(indexPath.section) + "." + std::to_string(indexPath.row);
}

// A view keeps its centre and size, so a frame read back may differ from the one set in the last
// bit.
bool near(const Rect& a, const Rect& b) {
    auto close = [](double x, double y) { return std::abs(x - y) < 1e-9; };
    return close(a.x(), b.x()) && close(a.y(), b.y()) && close(a.width(), b.width()) &&
           close(a.height(), b.height());
}

// A cell that counts the cells alive and how often it was handed out again.
class CountedCell : public CollectionViewCell {
public:
    explicit CountedCell(std::shared_ptr<int> alive) : m_alive(std::move(alive)) { ++*m_alive; }
    ~CountedCell() override { --*m_alive; }
    void prepareForReuse() override {
        CollectionViewCell::prepareForReuse();
        ++reuses;
    }
    int reuses = 0;

private:
    std::shared_ptr<int> m_alive;
};

// The app's grids: n = 4 items a row below 400 points of width, else 5, with the gap
// s = (W - 60 n) / (n + 1) between them and at both edges; rows 25 apart.
class Grid : public ui::CollectionViewDataSource, public ui::CollectionViewDelegateFlowLayout {
public:
    std::size_t numberOfSectionsInCollectionView(CollectionView&) override { return items.size(); }
    std::size_t collectionView_numberOfItemsInSection(CollectionView&, std::size_t section) override {
        return items.at(section);
    }
    std::shared_ptr<CollectionViewCell> collectionView_cellForItemAtIndexPath(CollectionView& grid,
                                                                              IndexPath indexPath) override {
        auto cell = grid.dequeueReusableCellWithReuseIdentifier_forIndexPath(
            indexPath.section < identifiers.size() ? identifiers[indexPath.section] : "Cell", indexPath);
        // The frame is the item's already, so the set-up can read its own size.
        auto frame = grid.collectionViewLayout()->frameForItemAtIndexPath(indexPath);
        if (!frame || !near(cell->frame(), *frame))
            misplacedAtSetUp.push_back(name(indexPath));
        cell->setAccessibilityIdentifier(name(indexPath));
        ++cellsAsked;
        return cell;
    }
    std::optional<Size> collectionView_layout_sizeForItemAtIndexPath(CollectionView&,
                                                                     CollectionViewFlowLayout&,
                                                                     IndexPath) override {
        return Size{60, itemHeight};
    }
    std::optional<double> collectionView_layout_minimumLineSpacingForSectionAtIndex(CollectionView&,
                                                                                    CollectionViewFlowLayout&,
                                                                                    std::size_t) override {
        return 25;
    }
    std::optional<double> collectionView_layout_minimumInteritemSpacingForSectionAtIndex(
        CollectionView& grid, CollectionViewFlowLayout&, std::size_t) override {
        return gap(grid);
    }
    std::optional<gfx::EdgeInsets> collectionView_layout_insetForSectionAtIndex(CollectionView& grid,
                                                                                CollectionViewFlowLayout&,
                                                                                std::size_t) override {
        return gfx::EdgeInsets{25, gap(grid), 25, gap(grid)};
    }
    void collectionView_didSelectItemAtIndexPath(CollectionView& grid, IndexPath indexPath) override {
        auto cell = grid.cellForItemAtIndexPath(indexPath);
        events.push_back("select " + name(indexPath) + (cell && cell->isSelected() ? " (selected)" : ""));
        if (deselectOnSelect)
            grid.deselectItemAtIndexPath_animated(indexPath, true);
    }
    void scrollViewDidScroll(ui::ScrollView& scrollView) override {
        if (onScroll)
            onScroll(static_cast<CollectionView&>(scrollView));
    }

    static int columns(double width) { return width < 400 ? 4 : 5; }
    static double gap(double width) {
        int n = columns(width);
        return (width - 60.0 * n) / (n + 1);
    }
    static double gap(CollectionView& grid) { return gap(grid.bounds().width()); }

    std::vector<std::size_t> items{12};
    std::vector<std::string> identifiers;
    double itemHeight = 80;
    bool deselectOnSelect = false;
    std::function<void(CollectionView&)> onScroll;
    std::vector<std::string> events;
    std::vector<std::string> misplacedAtSetUp;
    int cellsAsked = 0;
};

} // namespace

class CollectionViewTest : public testing_support::UITestEnvironment {
protected:
    CollectionViewTest() {
        grid->setDataSource(source);
        grid->setDelegate(source);
        grid->registerCellFactory("Cell", [alive = alive] { return std::make_shared<CountedCell>(alive); });
        window->addSubview(grid);
    }

    std::vector<std::string> visibleNames() const {
        std::vector<std::string> names;
        for (auto& cell : grid->visibleCells())
            names.push_back(cell->accessibilityIdentifier());
        return names;
    }

    Rect frameOf(IndexPath indexPath) const {
        return grid->collectionViewLayout()->frameForItemAtIndexPath(indexPath).value_or(
            Rect{-1, -1, -1, -1});
    }

    // Whether exactly the items that the bounds show have cells, each where its item is.
    void expectCellsForExactlyTheItemsInView() {
        auto inView = grid->collectionViewLayout()->indexPathsForItemsInRect(grid->bounds());
        ASSERT_EQ(grid->indexPathsForVisibleItems(), inView) << grid->contentOffset().y;
        ASSERT_EQ(grid->subviews().size(), inView.size());
        for (auto& indexPath : inView)
            ASSERT_TRUE(near(grid->cellForItemAtIndexPath(indexPath)->frame(), frameOf(indexPath)))
                << name(indexPath);
    }

    std::shared_ptr<testing_support::TestWindow> window = testing_support::TestWindow::make();
    std::shared_ptr<Grid> source = std::make_shared<Grid>();
    std::shared_ptr<CollectionView> grid = std::make_shared<CollectionView>(Rect{0, 0, 375, 667});
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

TEST_F(CollectionViewTest, TheScreensGridsFitTheirColumnsToTheWidth) {
    struct Case {
        double width;
        int columns;
        double gap;
    };
    const Case cases[] = {{320, 4, 16}, {375, 4, 27}, {400, 5, 100.0 / 6}, {414, 5, 19}, {768, 5, 78}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        grid->setFrame({0, 0, c.width, 667});
        grid->layoutIfNeeded();
        ASSERT_NEAR(Grid::gap(c.width), c.gap, 1e-9);
        // 12 items: full rows, and with 5 columns a last row of 2 spread to both edges.
        for (std::size_t item = 0; item < 12; ++item) {
            std::size_t row = item / c.columns, column = item % c.columns;
            double x = c.gap + static_cast<double>(column) * (60 + c.gap);
            if (c.columns == 5 && row == 2 && column == 1)
                x = c.width - c.gap - 60;
            Rect frame = frameOf({0, item});
            EXPECT_NEAR(frame.x(), x, 1e-9) << item;
            EXPECT_EQ(frame.y(), 25 + static_cast<double>(row) * (80 + 25)) << item;
            EXPECT_EQ(frame.size, (Size{60, 80})) << item;
        }
        EXPECT_EQ(grid->contentSize(), (Size{c.width, 25 + 3 * 80 + 2 * 25 + 25}));
        expectCellsForExactlyTheItemsInView();
    }
}

TEST_F(CollectionViewTest, ALineSpreadsItsItemsAndCentresALoneOne) {
    // The layout's own values where the delegate does not answer: only the data source is set.
    class Sized : public ui::CollectionViewDelegateFlowLayout {
    public:
        std::optional<Size> collectionView_layout_sizeForItemAtIndexPath(CollectionView&,
                                                                         CollectionViewFlowLayout&,
                                                                         IndexPath indexPath) override {
            auto it = sizes.find(indexPath);
            return it == sizes.end() ? std::nullopt : std::optional(it->second);
        }
        std::map<IndexPath, Size> sizes{{{0, 1}, {50, 70}}, {{3, 0}, {400, 50}}};
    };
    auto sized = std::make_shared<Sized>();
    grid->setDelegate(sized);
    auto layout = grid->collectionViewLayout();
    layout->setSectionInset({5, 0, 5, 0});
    source->items = {7, 1, 0, 1};
    grid->setFrame({0, 0, 300, 600});
    grid->reloadData();

    // 5 items of 50 and 4 gaps of at least 10 fit in 300: the gaps grow to 12.5. The line is as tall
    // as its tallest item; the others sit in its middle.
    const Rect expected[] = {{0, 15, 50, 50},   {62.5, 5, 50, 70}, {125, 15, 50, 50}, {187.5, 15, 50, 50},
                             {250, 15, 50, 50}, {0, 85, 50, 50},   {250, 85, 50, 50}};
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(frameOf({0, i}), expected[i]) << i;
    EXPECT_EQ(frameOf({1, 0}), (Rect{125, 145, 50, 50})); // alone: centred
    EXPECT_EQ(frameOf({3, 0}), (Rect{0, 205, 400, 50}));  // wider than the line: at its start
    EXPECT_EQ(grid->contentSize(), (Size{300, 260}));     // the empty section takes no room
    EXPECT_EQ(frameOf({2, 0}), (Rect{-1, -1, -1, -1}));

    // Nonsense from the delegate counts as nothing.
    sized->sizes = {{{0, 0}, {NAN, -3}}};
    source->items = {2};
    grid->reloadData();
    EXPECT_EQ(frameOf({0, 0}), (Rect{0, 30, 0, 0}));
    EXPECT_EQ(frameOf({0, 1}), (Rect{250, 5, 50, 50}));
    EXPECT_EQ(grid->cellForItemAtIndexPath({0, 0}), nullptr); // nothing to show
    EXPECT_NE(grid->cellForItemAtIndexPath({0, 1}), nullptr);
}

TEST_F(CollectionViewTest, OnlyTheItemsInViewHaveCellsWhileALongGridScrolls) {
    source->items = {1000};
    source->itemHeight = 60;
    grid->layoutIfNeeded();
    double bottom = grid->contentSize().height - 667;
    ASSERT_EQ(bottom, 25 + 250 * 60 + 249 * 25 + 25 - 667);

    for (double y = 0; y < bottom + 100; y += 100) {
        grid->setContentOffset({0, std::min(y, bottom)});
        expectCellsForExactlyTheItemsInView();
        ASSERT_LE(*alive, 44); // a screenful of cells and the row or two that just left
    }
    EXPECT_EQ(visibleNames().back(), "0.999");
    EXPECT_TRUE(source->misplacedAtSetUp.empty());

    // A fling back to the top keeps it so at every frame of its way.
    int checked = 0;
    source->onScroll = [&](CollectionView&) {
        ++checked;
        expectCellsForExactlyTheItemsInView();
    };
    grid->setContentOffset({0, 1000});
    TouchDriver finger(*window);
    finger.down({180, 100});
    for (int i = 1; i <= 6; ++i) {
        advance(ui::ScrollView::frameInterval);
        finger.move({180, 100.0 + 40 * i});
    }
    finger.up();
    for (int i = 0; i < 600 && grid->isDecelerating(); ++i)
        advance(ui::ScrollView::frameInterval);
    EXPECT_EQ(grid->contentOffset().y, 0);
    EXPECT_GT(checked, 60);
    EXPECT_LE(*alive, 44);
}

TEST_F(CollectionViewTest, CellsComeFromThePoolOfTheirIdentifierSizedAndPlacedBeforeSetUp) {
    source->items = {40, 40, 1};
    source->identifiers = {"Cell", "Other", "Missing"};
    source->itemHeight = 60;
    int othersMade = 0;
    grid->registerCellFactory("Other", [&] {
        ++othersMade;
        return std::make_shared<CollectionViewCell>();
    });
    grid->layoutIfNeeded();
    auto firstCells = grid->visibleCells();
    int cellsMade = *alive;
    EXPECT_EQ(cellsMade, static_cast<int>(firstCells.size()));

    // Section 1 only: its cells are new ones of its own kind, made by its factory.
    grid->setContentOffset({0, frameOf({1, 0}).y()});
    for (auto& cell : grid->visibleCells()) {
        EXPECT_EQ(cell->reuseIdentifier(), "Other");
        EXPECT_EQ(std::dynamic_pointer_cast<CountedCell>(cell), nullptr);
    }
    EXPECT_EQ(othersMade, static_cast<int>(grid->visibleCells().size()));
    // Back to the top: section 0's cells come out of their pool, prepared for reuse.
    grid->setContentOffset({0, 0});
    EXPECT_EQ(*alive, cellsMade);
    int reuses = 0;
    for (auto& cell : grid->visibleCells()) {
        auto counted = std::dynamic_pointer_cast<CountedCell>(cell);
        ASSERT_NE(counted, nullptr);
        reuses += counted->reuses;
    }
    EXPECT_EQ(reuses, cellsMade);
    EXPECT_TRUE(source->misplacedAtSetUp.empty());

    // An identifier nobody registered gets a plain cell, and the console says why.
    grid->setContentOffset({0, grid->contentSize().height - 667});
    auto stray = grid->cellForItemAtIndexPath({2, 0});
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(stray->reuseIdentifier(), "Missing");
    EXPECT_TRUE(log.contains("CollectionView: no cell registered for the reuse identifier Missing"));
}

TEST_F(CollectionViewTest, ATapSelectsItsItemAndTellsTheDelegateADragDoesNot) {
    TouchDriver finger(*window);
    auto center = [&](IndexPath indexPath) {
        return grid->convertPointToView(frameOf(indexPath).center(), nullptr);
    };
    grid->layoutIfNeeded();

    finger.down(center({0, 5}));
    EXPECT_TRUE(grid->cellForItemAtIndexPath({0, 5})->isHighlighted());
    finger.up();
    EXPECT_FALSE(grid->cellForItemAtIndexPath({0, 5})->isHighlighted());
    EXPECT_EQ(source->events, (std::vector<std::string>{"select 0.5 (selected)"}));
    EXPECT_EQ(grid->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 5}}));

    // The screens deselect at once, animated.
    source->deselectOnSelect = true;
    finger.tap(center({0, 6}));
    EXPECT_FALSE(grid->cellForItemAtIndexPath({0, 5})->isSelected());
    EXPECT_FALSE(grid->cellForItemAtIndexPath({0, 6})->isSelected());
    EXPECT_TRUE(grid->indexPathsForSelectedItems().empty());
    // Between items there is nothing to select.
    finger.tap(grid->convertPointToView({10, 10}, nullptr));
    EXPECT_EQ(source->events, (std::vector<std::string>{"select 0.5 (selected)", "select 0.6 (selected)"}));

    // A long grid: a drag that starts on an item scrolls and selects nothing, and neither does a
    // finger that stops the grid while it coasts.
    source->events.clear();
    source->items = {200};
    grid->reloadData();
    gfx::Point start = center({0, 9});
    finger.down(start);
    for (int i = 1; i <= 5; ++i) {
        advance(ui::ScrollView::frameInterval);
        finger.move({start.x, start.y - 30 * i});
    }
    EXPECT_FALSE(grid->cellForItemAtIndexPath({0, 9})->isHighlighted());
    finger.up();
    EXPECT_TRUE(grid->isDecelerating());
    advance(0.1);
    finger.tap(center(grid->indexPathsForVisibleItems()[8]));
    EXPECT_FALSE(grid->isDecelerating());
    EXPECT_TRUE(source->events.empty());
    // Once it rests, a tap selects again.
    finger.tap(center(grid->indexPathsForVisibleItems()[8]));
    EXPECT_EQ(source->events.size(), 1u);
}

TEST_F(CollectionViewTest, ReloadAsksAgainEvenWhenHiddenAndAWidthChangeLaysTheItemsOutAgain) {
    source->items = {200};
    source->itemHeight = 60;
    grid->layoutIfNeeded();
    grid->setContentOffset({0, 3000});
    TouchDriver(*window).tap(
        grid->convertPointToView(frameOf(grid->indexPathsForVisibleItems()[8]).center(), nullptr));
    ASSERT_EQ(grid->indexPathsForSelectedItems().size(), 1u);

    grid->setHidden(true);
    source->items = {60};
    int asked = source->cellsAsked;
    grid->reloadData();
    EXPECT_EQ(grid->numberOfItemsInSection(0), 60u);
    EXPECT_EQ(grid->contentOffset().y, grid->contentSize().height - 667); // kept within the content
    EXPECT_TRUE(grid->indexPathsForSelectedItems().empty());
    EXPECT_EQ(source->cellsAsked - asked, static_cast<int>(grid->visibleCells().size()));
    for (auto& cell : grid->visibleCells())
        EXPECT_FALSE(cell->isSelected());
    expectCellsForExactlyTheItemsInView();

    // 375 points hold 4 items a row; 414 hold 5.
    grid->setHidden(false);
    grid->setContentOffset({0, 0});
    grid->setFrame({0, 0, 414, 667});
    grid->layoutIfNeeded();
    EXPECT_EQ(frameOf({0, 4}), (Rect{19 + 4 * 79, 25, 60, 60}));
    expectCellsForExactlyTheItemsInView();

    // Without a data source there is nothing to show.
    source.reset();
    grid->reloadData();
    EXPECT_EQ(grid->numberOfSections(), 0u);
    EXPECT_TRUE(grid->visibleCells().empty());
    EXPECT_EQ(grid->contentSize().height, 0);
}
