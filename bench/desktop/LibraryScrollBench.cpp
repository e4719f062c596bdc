// The app's library of a 10,000-pack catalogue (half the previews animated GIFs, playing) scrolled
// on the desktop (Xvfb) at a brisk finger's pace, 3,600 points a second, down and back up, against
// the renderer alone scrolling it the same way with no desktop.
//
// - over_16ms: the frames whose own work passes a sixtieth of a second (goal on a quiet machine:
//   none). A frame's work is the main thread's CPU time from the window's frame clock's
//   before-paint to its after-paint: the frame's turn (the new offset, the cells set up, the
//   renderer's drawing), then GTK's layout and paint; turn_ms and gtk_ms are their means, worst_ms
//   the longest frame.
// - The CPU per sixtieth of a second, every thread counted, desktop / renderer (the ratio).
//
// The scroll is a function of time, as a coast is: each turn puts the grid where it is due then.

#include "app/ExpressionLibraryViewController.h"
#include "app/UserGuideViewController.h"
#include "bench/app/GridBenchSession.h"
#include "bench/app/LibraryCatalogue.h"
#include "bench/desktop/DesktopBenchSupport.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/GLibRunLoop.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <gtk/gtk.h>

namespace {

using namespace desktop_bench;

constexpr double speed = 3600; // points a second

// The library screen, first-run guide seen, on the real clock at the desktop's scale.
struct Library {
    Library() {
        auto& session = app_bench::session("library", app_bench::writeLibraryCatalogue);
        core::UserDefaults::standard().setObject(UserGuideViewController::shownKey, core::Value(true));
        session.restart();
        core::RunLoop::main().setClock(std::make_shared<core::SystemClock>());
        ui::Screen::main().setScale(1);
        auto screen = std::dynamic_pointer_cast<ExpressionLibraryViewController>(
            session.push("ExpressionLibraryViewController"));
        grid = screen->collectionView();
        window = std::dynamic_pointer_cast<ui::Window>(grid->window());
    }
    ~Library() { app_bench::session("library", app_bench::writeLibraryCatalogue).park(); }

    std::shared_ptr<ui::CollectionView> grid;
    std::shared_ptr<ui::Window> window;
};

// Puts the grid, at every turn, where a scroll at `speed` from the top, turning at the ends, is due.
class Scroller {
public:
    explicit Scroller(std::shared_ptr<ui::CollectionView> grid) : m_grid(std::move(grid)) {
        auto& loop = core::RunLoop::main();
        m_start = loop.now();
        m_observer = loop.addTurnObserver(core::TurnPhase::Animation, [this] {
            double bottom = m_grid->maximumContentOffset().y;
            if (!(bottom > 0))
                return;
            double travelled = std::fmod(speed * (core::RunLoop::main().now() - m_start), 2 * bottom);
            m_grid->setContentOffset({0, travelled <= bottom ? travelled : 2 * bottom - travelled});
        });
    }
    ~Scroller() { core::RunLoop::main().removeTurnObserver(m_observer); }
    Scroller(const Scroller&) = delete;
    Scroller& operator=(const Scroller&) = delete;

private:
    std::shared_ptr<ui::CollectionView> m_grid;
    double m_start = 0;
    core::RunLoop::ObserverId m_observer = 0;
};

// The work of each frame of the window's frame clock, in the main thread's CPU time.
class FrameWork {
public:
    explicit FrameWork(GdkFrameClock* clock) : m_clock(clock) {
        g_signal_connect(clock, "before-paint", G_CALLBACK(onBefore), this);
        g_signal_connect(clock, "after-paint", G_CALLBACK(onAfter), this);
        // The end of the frame's turn: the window's drawing block runs before the phase's observers.
        m_observer = core::RunLoop::main().addTurnObserver(core::TurnPhase::Display,
                                                           [this] { m_laidOut = threadSeconds(); });
    }
    ~FrameWork() {
        g_signal_handlers_disconnect_by_data(m_clock, this);
        core::RunLoop::main().removeTurnObserver(m_observer);
    }
    FrameWork(const FrameWork&) = delete;
    FrameWork& operator=(const FrameWork&) = delete;

    int frames = 0;
    int over = 0;
    double worst = 0;
    double turns = 0;
    double paints = 0;

private:
    static void onBefore(GdkFrameClock*, gpointer data) {
        auto* work = static_cast<FrameWork*>(data);
        work->m_start = work->m_laidOut = threadSeconds();
    }
    static void onAfter(GdkFrameClock*, gpointer data) {
        auto* work = static_cast<FrameWork*>(data);
        double now = threadSeconds(), spent = now - work->m_start;
        ++work->frames;
        work->over += spent > frameInterval ? 1 : 0;
        work->worst = std::max(work->worst, spent);
        work->turns += work->m_laidOut - work->m_start;
        work->paints += now - work->m_laidOut;
    }

    GdkFrameClock* m_clock;
    double m_start = 0;
    double m_laidOut = 0;
    core::RunLoop::ObserverId m_observer = 0;
};

GdkFrameClock* toplevelFrameClock() {
    GListModel* toplevels = gtk_window_get_toplevels();
    auto* window = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, 0));
    if (!window)
        return nullptr;
    GdkFrameClock* clock = gtk_widget_get_frame_clock(window);
    g_object_unref(window);
    return clock;
}

void BM_LibraryScroll_desktop(benchmark::State& state) {
    {
        desktop::GLibRunLoop driver;
        Library library;
        desktop::DesktopWindow shown(nullptr, library.window, driver, "Stickers bench", {});
        shown.present();
        runFor(0.5); // mapped, first screen drawn
        state.SetLabel(shown.rendererName());
        GdkFrameClock* clock = toplevelFrameClock();
        if (!clock) {
            state.SkipWithError("no frame clock");
            return;
        }
        FrameWork work(clock);
        Scroller scroller(library.grid);
        CoreShare cpu;
        for (auto _ : state)
            runFor(frameInterval);
        state.counters["core_share"] = cpu.share();
        state.counters["frames_per_s"] = work.frames / (core::RunLoop::main().now() - cpu.realStart);
        state.counters["over_16ms"] = work.over;
        state.counters["worst_ms"] = work.worst * 1000;
        state.counters["turn_ms"] = work.frames ? work.turns / work.frames * 1000 : 0;
        state.counters["gtk_ms"] = work.frames ? work.paints / work.frames * 1000 : 0;
    }
    tearDown();
}

void BM_LibraryScroll_renderer(benchmark::State& state) {
    {
        Library library;
        library.window->renderer(); // drawn in each turn's Display phase from now on
        auto& loop = core::RunLoop::main();
        loop.advance(0.5);
        Scroller scroller(library.grid);
        CoreShare cpu;
        for (auto _ : state)
            loop.advance(frameInterval);
        state.counters["core_share"] = cpu.share();
    }
    tearDown();
}

} // namespace

BENCHMARK(BM_LibraryScroll_desktop)
    ->Name("LibraryScroll/desktop")
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(3);
BENCHMARK(BM_LibraryScroll_renderer)
    ->Name("LibraryScroll/renderer")
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(3);
