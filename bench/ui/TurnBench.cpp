// Costs of the interface's turn of the run loop: one layout turn of a tree whose views all ask
// for layout (one pass over the tree, however many ask), and one frame tick with N animations
// running (each moves its view's presentation value). And occlusion: one pass over a tree of N
// views under an opaque cover, and the frame tick again while something watches the window's
// occlusion (a renderer, a playing GIF), which then runs one pass per frame: against the tick
// unwatched (goal: well below 2).

#include "bench/gfx/RatioReporter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/VirtualClock.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Occlusion.h"
#include "platform/ui/View.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

class Root : public ui::View {
public:
    using View::View;
    bool isWindow() const override { return true; }
};

// Lays its subviews out in a column, as a list's rows are.
class Column : public ui::View {
public:
    void layoutSubviews() override {
        double y = 0;
        for (auto& subview : subviews()) {
            subview->setFrame({0, y, bounds().width(), 10});
            y += 10;
        }
    }
};

// A window of `count` views: columns of up to 100 rows.
struct Tree {
    std::shared_ptr<Root> root = std::make_shared<Root>(gfx::Rect{0, 0, 375, 667});
    std::vector<std::shared_ptr<ui::View>> views;

    explicit Tree(long count) {
        std::shared_ptr<Column> column;
        while (static_cast<long>(views.size()) < count) {
            if (!column || column->subviews().size() == 99) {
                column = std::make_shared<Column>();
                column->setFrame({0, 0, 375, 1000});
                root->addSubview(column);
                views.push_back(column);
                continue;
            }
            auto row = std::make_shared<Column>();
            column->addSubview(row);
            views.push_back(row);
        }
    }
};

// The main loop on a clock of its own for the benchmark's length.
class VirtualLoop {
public:
    VirtualLoop() {
        core::RunLoop::main().reset();
        core::RunLoop::main().setClock(m_clock);
    }
    // One turn, a frame later: the frame tick.
    void nextFrame() {
        m_clock->set(m_clock->now() + 1 / 60.0);
        core::RunLoop::main().runOnce();
    }
    ~VirtualLoop() {
        ui::Animator::main().reset();
        core::RunLoop::main().reset();
    }
    VirtualLoop(const VirtualLoop&) = delete;
    VirtualLoop& operator=(const VirtualLoop&) = delete;

private:
    std::shared_ptr<core::VirtualClock> m_clock = std::make_shared<core::VirtualClock>();
};

void BM_LayoutTurn(benchmark::State& state) {
    VirtualLoop loop;
    Tree tree(state.range(0));
    core::RunLoop::main().runOnce();
    for (auto _ : state) {
        for (auto& view : tree.views)
            view->setNeedsLayout();
        core::RunLoop::main().runOnce();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutTurn)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

enum class Watched { No, Yes };

void frameTick(benchmark::State& state, long views, Watched watched) {
    VirtualLoop loop;
    Tree tree(views);
    auto watch = watched == Watched::Yes ? ui::Occlusion::watch(*tree.root) : nullptr;
    core::RunLoop::main().runOnce();
    // Long fades, so that none ends while the benchmark runs.
    for (auto& view : tree.views)
        ui::View::animate(1e6, [&] { view->setAlpha(0); });
    for (auto _ : state)
        loop.nextFrame();
    state.SetItemsProcessed(state.iterations() * views);
}

template <long Views, Watched W> void BM_FrameTick(benchmark::State& state) {
    frameTick(state, Views, W);
}
BENCHMARK_TEMPLATE(BM_FrameTick, 10, Watched::No)
    ->Name("FrameTick/10_views/unwatched")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_FrameTick, 100, Watched::No)
    ->Name("FrameTick/100_views/unwatched")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_FrameTick, 100, Watched::Yes)
    ->Name("FrameTick/100_views/watched")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_FrameTick, 1000, Watched::No)
    ->Name("FrameTick/1000_views/unwatched")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_FrameTick, 1000, Watched::Yes)
    ->Name("FrameTick/1000_views/watched")
    ->Unit(benchmark::kMicrosecond);

void BM_OcclusionPass(benchmark::State& state) {
    VirtualLoop loop;
    Tree tree(state.range(0));
    auto cover = std::make_shared<ui::View>(tree.root->bounds());
    cover->setBackgroundColor(gfx::Color::whiteColor());
    tree.root->addSubview(cover);
    core::RunLoop::main().runOnce();
    auto& occlusion = ui::Occlusion::of(*tree.root);
    for (auto _ : state) {
        occlusion.invalidate();
        occlusion.updateIfNeeded();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OcclusionPass)
    ->Name("Occlusion/pass")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return gfx_bench::RatioReporter::runBenchmarks(argc, argv,
                                                   {{"watched", "unwatched", "goal: well below 2"}});
}
