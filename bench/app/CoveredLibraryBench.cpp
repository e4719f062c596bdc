// The main screen's library of 24 packs, each previewed by an animated sticker (240 x 240, 30
// frames), drawn by the window's renderer as a display would: one second of it as a first run
// shows it, the opaque guide over the whole window, against the same library playing uncovered.
// The CPU time of one second is the share of a core it takes (goal with the guide over it: at most
// 0.02). The virtual clock leaves out idle time, so a second costs only what the app does in it.

#include "bench/app/ChildTask.h"
#include "bench/app/GridBenchSession.h"
#include "bench/gfx/BenchInputs.h"
#include "platform/core/FileManager.h"
#include "platform/core/PropertyList.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Renderer.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int packs = 24;

void writeLibrary(const std::string& bundle) {
    std::string stickers = bundle + "/stickers";
    std::filesystem::create_directories(stickers);
    core::FileManager::writeAtomically(stickers + "/preview.gif", gfx_bench::animatedGif(240, 30));
    core::Value::Array list;
    for (int i = 0; i < packs; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "包%02d", i);
        list.push_back(core::Value::Dictionary{{"name", std::string(name)}});
        std::string folder = bundle + "/表情包/" + name;
        std::filesystem::create_directories(folder);
        std::filesystem::create_hard_link(stickers + "/preview.gif", folder + "/1.gif");
    }
    core::PropertyList::writeFile(bundle + "/表情包/info.plist", core::Value(std::move(list)));
}

struct Players {
    std::size_t gifs = 0;
    std::size_t playing = 0;
};

void countPlayers(const ui::View& view, Players& players) {
    if (auto player = dynamic_cast<const ui::ImageView*>(&view); player && player->animatedImage()) {
        ++players.gifs;
        players.playing += player->isAnimating() ? 1 : 0;
    }
    for (const auto& subview : view.subviews())
        countPlayers(*subview, players);
}

void runLibrary(benchmark::State& state, const std::string& name, app_bench::FirstRun firstRun) {
    auto& session = app_bench::session(name, writeLibrary, firstRun);
    session.restart();
    session.window()->renderer();
    session.play(0.5);
    double start = app_bench::processCpuSeconds();
    for (auto _ : state)
        session.play(1.0);
    double seconds = double(state.iterations());
    state.counters["core_fraction"] = (app_bench::processCpuSeconds() - start) / seconds;
    Players players;
    countPlayers(*session.window(), players);
    state.counters["gifs"] = double(players.gifs);
    state.counters["gifs_playing"] = double(players.playing);
}

void BM_GuideOver(benchmark::State& state) {
    runLibrary(state, "library-first-run", app_bench::FirstRun::GuideShown);
}

void BM_Playing(benchmark::State& state) {
    runLibrary(state, "library-playing", app_bench::FirstRun::GuideDismissed);
}

} // namespace

BENCHMARK(BM_GuideOver)->Name("Covered/library_24_gifs/guide_over")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Playing)->Name("Covered/library_24_gifs/playing")->Unit(benchmark::kMillisecond);
