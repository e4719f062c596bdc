// The app's window on a desktop (Xvfb) while a screen of 24 animated stickers plays: a grid of 24
// image views, each playing a 30-frame 240 x 240 GIF (frame delays of 40 to 70 ms, so that most
// frames of the display show some change), against the renderer alone drawing the same frames into
// its image, with no desktop (goal: desktop / renderer below 1.3 in CPU per sixtieth of a second,
// every thread of the process counted: GTK's drawing and the display server's client side
// included), and in the share of a core each takes (core_share). Both run on the real clock: the
// views' frame timers drift apart with the turns' real times, which makes more, smaller redraws than
// a virtual clock's exact instants would. The counters give the GIF frames shown per second on each
// side (the same work), the frames painted on the desktop per second, and the share of one core
// taken. An idle window is measured the same way: it should paint nothing and take no CPU.
//
// The display is opened as the app opens it, so the window uses the GTK renderer the app picks on
// this machine (the label names it; GSK_RENDERER overrides it as it does for the app).
//
// It always runs on a display server of its own: started without STICKERS_BENCH_XVFB, it runs
// itself again under xvfb-run. On a busy machine the ratios are steadier as medians of interleaved
// runs: --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true. The library scroll is
// in LibraryScrollBench.cpp.

#include "bench/OwnDisplay.h"
#include "bench/app/GridBenchSession.h"
#include "bench/desktop/DesktopBenchSupport.h"
#include "bench/gfx/RatioReporter.h"
#include "platform/core/RunLoop.h"
#include "platform/desktop/DesktopMain.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/GLibRunLoop.h"
#include "platform/gfx/AnimatedImage.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "testsupport/GifBuilder.h"
#include "testsupport/TestImages.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <gtk/gtk.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace gfx_testing;
using namespace desktop_bench;

constexpr int columns = 4;
constexpr int rows = 6;
const gfx::Rect screen{0, 0, 375, 667};

core::Data makeStickerGif(int variant) {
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

// Made once: Google Benchmark runs each case more than once.
const core::Data& stickerGif(int variant) {
    static const std::vector<core::Data> gifs = [] {
        std::vector<core::Data> made;
        for (int i = 0; i < columns * rows; ++i)
            made.push_back(makeStickerGif(i));
        return made;
    }();
    return gifs[std::size_t(variant)];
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

// Counts the GIF frames the views show: a Display observer that sees each view's frame index move.
class FrameCounter {
public:
    explicit FrameCounter(const std::shared_ptr<ui::Window>& window) {
        for (const auto& view : window->subviews()) {
            if (auto image = std::dynamic_pointer_cast<ui::ImageView>(view))
                m_views.push_back({image, image->currentFrameIndex()});
        }
        m_observer = core::RunLoop::main().addTurnObserver(core::TurnPhase::Display, [this] {
            for (auto& [view, index] : m_views) {
                if (view->currentFrameIndex() != index)
                    ++m_shown;
                index = view->currentFrameIndex();
            }
        });
    }
    ~FrameCounter() { core::RunLoop::main().removeTurnObserver(m_observer); }
    FrameCounter(const FrameCounter&) = delete;
    FrameCounter& operator=(const FrameCounter&) = delete;

    std::uint64_t shown() const { return m_shown; }

private:
    std::vector<std::pair<std::shared_ptr<ui::ImageView>, std::size_t>> m_views;
    std::uint64_t m_shown = 0;
    core::RunLoop::ObserverId m_observer = 0;
};

// Each iteration is a slice of real time on the GLib main loop.
void desktopCase(benchmark::State& state, bool animated, double slice) {
    {
        desktop::GLibRunLoop driver;
        auto window = makeScreen(animated);
        desktop::DesktopWindow shown(nullptr, window, driver, "Stickers bench", {});
        shown.present();
        runFor(0.5); // mapped, first frames drawn, decoders warm
        state.SetLabel(shown.rendererName());
        FrameCounter frames(window);
        std::uint64_t painted = shown.paintedFrames();
        CoreShare cpu;
        for (auto _ : state)
            runFor(slice);
        double seconds = core::RunLoop::main().now() - cpu.realStart;
        state.counters["core_share"] = cpu.share();
        state.counters["painted_per_s"] = double(shown.paintedFrames() - painted) / seconds;
        state.counters["gif_frames_per_s"] = double(frames.shown()) / seconds;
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
        loop.advance(0.5);
        FrameCounter frames(window);
        CoreShare cpu;
        for (auto _ : state)
            loop.advance(frameInterval);
        state.counters["core_share"] = cpu.share();
        state.counters["gif_frames_per_s"] = double(frames.shown()) / (loop.now() - cpu.realStart);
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
    bench_display::runOnOwnDisplay(argc, argv, "desktop_bench");
    if (!desktop::openDisplay()) {
        std::fprintf(stderr, "desktop_bench: the display could not be opened\n");
        return 1;
    }
    int status =
        gfx_bench::RatioReporter::runBenchmarks(argc, argv, {{"desktop", "renderer", "goal: below 1.3"}});
    app_bench::closeSessions();
    return status;
}
