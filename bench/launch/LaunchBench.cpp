// The app's launch, timed from outside as a user meets it, with a 10,000-pack catalogue whose
// packs preview with the shipped animated stickers:
// - Launch/headless and Launch/desktop (Xvfb): from exec to the first frame (the app's
//   "stickers: first frame" under STICKERS_TRACE_LAUNCH), against the anchor, a process that
//   parses the pack list and decodes the first screen's previews with the libraries alone
//   (launch_anchor). Goal: ratio at most 1.5.
// - HandOver/desktop: a later `stickers URL` handing its URL to the running app, from exec to the
//   running app's "stickers: URL received". Goal: at most 0.3 s.
// App and anchor run in turn in every iteration, so that a change in the machine's load meets
// both; the counters give the medians (ms) and their ratio.
//
// It always runs on a display server and session bus of its own: started without
// STICKERS_BENCH_XVFB, it runs itself again under xvfb-run and dbus-run-session.

#include "bench/OwnDisplay.h"
#include "testsupport/ReadWithDeadline.h"
#include "tools/LargeCatalogue.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int packs = 10000;
// The cells a 375 x 667 screen shows of the library: 4 columns, 6 rows.
constexpr int firstScreenPacks = 24;

struct Fixture {
    fs::path root;
    std::string bundle, home;

    Fixture() {
        char pattern[] = "/tmp/launch-bench-XXXXXX";
        root = mkdtemp(pattern);
        bundle = (root / "bundle").string();
        home = (root / "home").string();
        fs::create_directories(bundle);
        for (auto& entry : fs::directory_iterator(STICKERS_RESOURCES_DIR))
            if (entry.path().filename() != "表情包")
                fs::create_symlink(entry.path(), fs::path(bundle) / entry.path().filename());
        std::vector<std::string> previews;
        for (const char* pack : {"笑脸", "动物", "手势", "美食"})
            previews.push_back(std::string(STICKERS_RESOURCES_DIR) + "/表情包/" + pack + "/1.gif");
        tools::writeLargeCatalogue(bundle, packs, previews);
        // A returning user: the guide was dismissed, so the first frame is the library's.
        fs::create_directories(fs::path(home) / "Library/Preferences");
        std::ofstream(fs::path(home) / "Library/Preferences/defaults.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>isUserGuideShown</key><true/></dict></plist>\n";
    }
    ~Fixture() { fs::remove_all(root); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// A child process with its console on a pipe, timed from its spawn.
class Child {
public:
    explicit Child(std::vector<std::string> arguments) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        std::vector<std::string> environment{"STICKERS_BUNDLE=" + fixture().bundle,
                                             "STICKERS_HOME=" + fixture().home, "STICKERS_TRACE_LAUNCH=1"};
        for (char** entry = environ; *entry; ++entry) {
            std::string_view variable(*entry);
            if (variable.rfind("STICKERS_", 0) != 0)
                environment.emplace_back(variable);
        }
        std::vector<char*> argv, envp;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        for (auto& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        m_start = Clock::now();
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_fd = fds[0];
    }
    ~Child() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_fd >= 0)
            close(m_fd);
    }

    // Seconds from the spawn until the console has shown the line `count` times; none when it
    // does not come within a minute.
    std::optional<double> secondsUntil(const std::string& line, std::size_t count = 1) {
        auto deadline = Clock::now() + std::chrono::seconds(60);
        while (occurrences(line) < count)
            if (!readAvailable(m_fd, m_output, deadline))
                return std::nullopt;
        return std::chrono::duration<double>(Clock::now() - m_start).count();
    }
    // Seconds from the spawn until the process ended.
    std::optional<double> secondsUntilExit() {
        int status = 0;
        if (m_pid <= 0 || waitpid(m_pid, &status, 0) != m_pid)
            return std::nullopt;
        m_pid = -1;
        return std::chrono::duration<double>(Clock::now() - m_start).count();
    }
    void restartClock() { m_start = Clock::now(); }
    const std::string& output() const { return m_output; }

private:
    std::size_t occurrences(const std::string& line) const {
        std::size_t n = 0;
        for (auto at = m_output.find(line); at != std::string::npos; at = m_output.find(line, at + 1))
            ++n;
        return n;
    }

    pid_t m_pid = -1;
    int m_fd = -1;
    std::string m_output;
    Clock::time_point m_start;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::optional<double> anchorSeconds() {
    Child anchor({LAUNCH_ANCHOR, fixture().bundle + "/表情包", std::to_string(firstScreenPacks)});
    return anchor.secondsUntil("anchor: done");
}

void launchCase(benchmark::State& state, bool headless) {
    std::vector<double> app, anchor;
    for (auto _ : state) {
        auto bare = anchorSeconds();
        std::vector<std::string> arguments{STICKERS_BINARY};
        if (headless)
            arguments.push_back("--headless");
        std::optional<double> first;
        {
            Child launched(arguments);
            first = launched.secondsUntil("stickers: first frame\n");
            if (!first) {
                state.SkipWithError(("no first frame: " + launched.output()).c_str());
                break;
            }
        } // ended before the next one starts: the desktop app is one per session
        if (!bare) {
            state.SkipWithError("the anchor did not finish");
            break;
        }
        state.SetIterationTime(*first);
        app.push_back(*first);
        anchor.push_back(*bare);
    }
    state.counters["app_ms"] = median(app) * 1000;
    state.counters["anchor_ms"] = median(anchor) * 1000;
    state.counters["ratio"] = median(anchor) > 0 ? median(app) / median(anchor) : 0;
}

void BM_Launch_headless(benchmark::State& state) {
    launchCase(state, true);
}

void BM_Launch_desktop(benchmark::State& state) {
    launchCase(state, false);
}

void BM_HandOver_desktop(benchmark::State& state) {
    Child running({STICKERS_BINARY});
    if (!running.secondsUntil("stickers: first frame\n")) {
        state.SkipWithError(("the app did not start: " + running.output()).c_str());
        return;
    }
    std::vector<double> received, exited;
    std::size_t sent = 0;
    for (auto _ : state) {
        Child later({STICKERS_BINARY, "wx4f8a2c6e1b3d5079://response?n=" + std::to_string(sent)});
        running.restartClock(); // the running app's console, timed from the later one's spawn
        auto took = running.secondsUntil("stickers: URL received\n", ++sent);
        auto ended = later.secondsUntilExit();
        if (!took || !ended) {
            state.SkipWithError("the URL did not arrive");
            break;
        }
        state.SetIterationTime(*took);
        received.push_back(*took);
        exited.push_back(*ended);
    }
    state.counters["received_ms"] = median(received) * 1000;
    state.counters["later_exit_ms"] = median(exited) * 1000;
}

} // namespace

BENCHMARK(BM_Launch_headless)
    ->Name("Launch/headless")
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Launch_desktop)
    ->Name("Launch/desktop")
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandOver_desktop)
    ->Name("HandOver/desktop")
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    bench_display::runOnOwnDisplay(argc, argv, "launch_bench");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
