// Cost of scrolling a long grid a screen at a time: each step lays out only the cells that come
// into view, so it should cost the same whatever the number of items (compare /1000 and /10000).

#include "platform/core/RunLoop.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDelegateFlowLayout.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

// The sticker grid of the pack screen on a phone 375 points wide: 4 items of 60 x 60 a row, 27
// points apart, rows 25 apart.
class Stickers : public ui::CollectionViewDataSource, public ui::CollectionViewDelegateFlowLayout {
public:
    explicit Stickers(std::size_t count) : m_count(count) {}

    std::size_t collectionView_numberOfItemsInSection(ui::CollectionView&, std::size_t) override {
        return m_count;
    }
    std::shared_ptr<ui::CollectionViewCell>
    collectionView_cellForItemAtIndexPath(ui::CollectionView& grid, ui::IndexPath indexPath) override {
        auto cell = grid.dequeueReusableCellWithReuseIdentifier_forIndexPath("Sticker", indexPath);
        cell->setTag(static_cast<int>(indexPath.row));
        return cell;
    }
    std::optional<gfx::Size> collectionView_layout_sizeForItemAtIndexPath(ui::CollectionView&,
                                                                          ui::CollectionViewFlowLayout&,
                                                                          ui::IndexPath) override {
        return gfx::Size{60, 60};
    }
    std::optional<double> collectionView_layout_minimumLineSpacingForSectionAtIndex(
        ui::CollectionView&, ui::CollectionViewFlowLayout&, std::size_t) override {
        return 25;
    }
    std::optional<double> collectionView_layout_minimumInteritemSpacingForSectionAtIndex(
        ui::CollectionView&, ui::CollectionViewFlowLayout&, std::size_t) override {
        return 27;
    }
    std::optional<gfx::EdgeInsets> collectionView_layout_insetForSectionAtIndex(ui::CollectionView&,
                                                                                ui::CollectionViewFlowLayout&,
                                                                                std::size_t) override {
        return gfx::EdgeInsets{20, 27, 20, 27};
    }

private:
    std::size_t m_count;
};

// One step: the offset moves down a screen (back to the top after the last one) and the turn of
// the run loop that follows runs.
void BM_ScrollGridScreenByScreen(benchmark::State& state) {
    auto stickers = std::make_shared<Stickers>(static_cast<std::size_t>(state.range(0)));
    auto root = std::make_shared<ui::View>(gfx::Rect{0, 0, 375, 667});
    auto grid = std::make_shared<ui::CollectionView>(gfx::Rect{0, 0, 375, 667});
    grid->setDataSource(stickers);
    grid->setDelegate(stickers);
    grid->registerCellFactory("Sticker", [] { return std::make_shared<ui::CollectionViewCell>(); });
    root->addSubview(grid);
    grid->layoutIfNeeded();
    core::RunLoop::main().runOnce();
    double bottom = grid->maximumContentOffset().y;

    double y = 0;
    for (auto _ : state) {
        y = y >= bottom ? 0 : std::min(y + 667, bottom);
        grid->setContentOffset({0, y});
        core::RunLoop::main().runOnce();
        benchmark::DoNotOptimize(grid->visibleCells().size());
    }
    state.counters["screens"] = bottom / 667;
    state.counters["cells"] = static_cast<double>(grid->visibleCells().size());
}
BENCHMARK(BM_ScrollGridScreenByScreen)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
