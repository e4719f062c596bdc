// The app's window on a desktop (Xvfb) while a screen of 24 animated stickers plays: a grid of 24
// image views, each playing a 30-frame 240 x 240 GIF (frame delays of 40 to 70 ms, so that most
// frames of the display show some change), against the renderer alone drawing the same frames into
// its image, with no desktop (goal: desktop / renderer below 1.3 in CPU per sixtieth of a second,
// every thread of the process counted: GTK's drawing and the display server's client side
// included), and in the share of a core each takes (core_share). Both run on the real clock: the views' frame
// timers drift apart with the turns' real times, which makes more, smaller redraws than a virtual clock's
// exact instants would. The counters give the frames painted on the desktop per second, the renderer's
// redraws per second, and the share of one core taken. An idle window is measured the same way: it should
// paint nothing and take no CPU.
//
// It always runs on a display server of its own: started without STICKERS_BENCH_XVFB, it runs
// itself again under xvfb-run. Figures depend on GTK's renderer there (GL on Mesa's software
// rasteriser, or GSK_RENDERER=cairo).

#include "bench/gfx/RatioReporter.h"
#include "platform/core/RunLoop.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/GLibRunLoop.h"
#include "platform/gfx/AnimatedImage.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "testsupport/GifBuilder.h"
#include "testsupport/TestImages.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <gtk/gtk.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace gfx_testing;

constexpr int columns = 4;
constexpr int rows = 6;
constexpr double frameInterval = 1.0 / 60;
const gfx::Rect screen{0, 0, 375, 667};

core::Data stickerGif(int variant) {
    GifBuilder builder(240, 240, GifBuilder::webPalette());
    for (int i = 0; i < 30; ++i) {
        GifFrame frame(0, 0, 240, 240, GifBuilder::webIndices(Picture::sticker(240, 240, variant + i)));
        frame.transparentIndex = GifBuilder::kWebTransparent;
        frame.disposal = Disposal::Background;
        frame.delayCentiseconds = 4 + variant % 4;
        builder.frame(std::move(frame));
    }
    return builder.loopCount(0).build();
}

// The screen: a white window with a grid of image views, playing once the window holds them.
std::shared_ptr<ui::Window> makeScreen(bool animated) {
    ui::Screen::main().setBounds(screen);
    ui::Screen::main().setScale(1);
    auto window = std::make_shared<ui::Window>(screen);
    window->setBackgroundColor(gfx::Color::whiteColor());
    double cellWidth = screen.width() / columns, cellHeight = screen.height() / rows;
    for (int i = 0; i < columns * rows; ++i) {
        auto view = std::make_shared<ui::ImageView>(gfx::Rect{
            (i % columns) * cellWidth + 4, (i / columns) * cellHeight + 4, cellWidth - 8, cellHeight - 8});
        view->setContentMode(ui::ContentMode::ScaleAspectFit);
        auto gif = gfx::AnimatedImage::withGifData(stickerGif(i));
        if (animated)
            view->setAnimatedImage(gif);
        else
            view->setImage(gif->posterImage());
        window->addSubview(view);
    }
    return window;
}

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The share of one core the process took since the start (CPU seconds over real seconds).
struct CoreShare {
    double cpuStart = processSeconds();
    double realStart = core::RunLoop::main().now();
    double share() const { return (processSeconds() - cpuStart) / (core::RunLoop::main().now() - realStart); }
};

void tearDown() {
    ui::Animator::main().reset();
    core::RunLoop::main().reset();
}

// Runs the GLib main loop for that much real time.
void runFor(double seconds) {
    auto& loop = core::RunLoop::main();
    double end = loop.now() + seconds;
    guint wake = g_timeout_add_full(
        G_PRIORITY_DEFAULT, guint(seconds * 1000 + 0.5), [](gpointer) { return G_SOURCE_REMOVE; }, nullptr,
        nullptr);
    while (loop.now() < end)
        g_main_context_iteration(nullptr, TRUE);
    if (GSource* source = g_main_context_find_source_by_id(nullptr, wake))
        g_source_destroy(source);
}

// Counts the renderer's redraws: a Display observer after the window's drawing block.
struct RedrawCounter {
    explicit RedrawCounter(const std::shared_ptr<ui::Window>& window) {
        m_observer = core::RunLoop::main().addTurnObserver(core::TurnPhase::Display, [this, window] {
            if (!window->renderer().lastDisplayedRects().empty() && window->renderer().backing().pixels) {
                auto rects = window->renderer().lastDisplayedRects();
                if (rects != m_last) // the same list left from an earlier turn is no new redraw
                    ++count;
                m_last = rects;
            }
        });
    }
    std::uint64_t count = 0;

private:
    core::RunLoop::ObserverId m_observer = 0;
    std::vector<gfx::Rect> m_last;
};

// Each iteration is a slice of real time on the GLib main loop.
void desktopCase(benchmark::State& state, bool animated, double slice) {
    {
        desktop::GLibRunLoop driver;
        auto window = makeScreen(animated);
        desktop::DesktopWindow shown(nullptr, window, driver, "Stickers bench", {});
        shown.present();
        runFor(0.5); // mapped, first frames drawn, decoders warm
        std::uint64_t painted = shown.paintedFrames();
        CoreShare cpu;
        for (auto _ : state)
            runFor(slice);
        double seconds = core::RunLoop::main().now() - cpu.realStart;
        state.counters["core_share"] = cpu.share();
        state.counters["painted_per_s"] = double(shown.paintedFrames() - painted) / seconds;
    }
    tearDown();
}

void BM_AnimatedGrid_desktop(benchmark::State& state) {
    desktopCase(state, true, frameInterval);
}

void BM_AnimatedGrid_renderer(benchmark::State& state) {
    {
        // The real clock, as on the desktop: the views' frame timers drift apart the same way, so
        // the renderer draws the same frames.
        auto& loop = core::RunLoop::main();
        auto window = makeScreen(true);
        window->renderer(); // drawn in each turn's Display phase from now on
        RedrawCounter redraws(window);
        loop.advance(0.5);
        std::uint64_t before = redraws.count;
        CoreShare cpu;
        for (auto _ : state)
            loop.advance(frameInterval);
        state.counters["core_share"] = cpu.share();
        state.counters["redraws_per_s"] = double(redraws.count - before) / (loop.now() - cpu.realStart);
    }
    tearDown();
}

// Slices of a quarter of a second, so that waking for them costs next to nothing.
void BM_IdleWindow_desktop(benchmark::State& state) {
    desktopCase(state, false, 0.25);
}

} // namespace

// Process CPU time (GTK may draw on threads of its own) and real time: the share of a core is CPU
// over real time.
BENCHMARK(BM_AnimatedGrid_desktop)
    ->Name("AnimatedGrid/desktop")
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(3);
// The same measures on both sides, so that their names pair up in the ratio.
BENCHMARK(BM_AnimatedGrid_renderer)
    ->Name("AnimatedGrid/renderer")
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(3);
BENCHMARK(BM_IdleWindow_desktop)
    ->Name("IdleWindow/desktop")
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(8);

int main(int argc, char** argv) {
    if (!std::getenv("STICKERS_BENCH_XVFB")) {
        // A session bus of its own too, so that GTK starts none that outlives the run.
        std::vector<const char*> arguments{
            "xvfb-run", "-a", "dbus-run-session", "--", "env", "STICKERS_BENCH_XVFB=1", "GTK_A11Y=none"};
        for (int i = 0; i < argc; ++i)
            arguments.push_back(argv[i]);
        arguments.push_back(nullptr);
        execvp("xvfb-run", const_cast<char**>(arguments.data()));
        std::fprintf(stderr, "desktop_bench: needs xvfb-run (scripts/deps installs it); nothing measured\n");
        return 0;
    }
    if (!gtk_init_check()) {
        std::fprintf(stderr, "desktop_bench: the display could not be opened\n");
        return 1;
    }
    return gfx_bench::RatioReporter::runBenchmarks(argc, argv, {{"desktop", "renderer", "goal: below 1.3"}});
}
