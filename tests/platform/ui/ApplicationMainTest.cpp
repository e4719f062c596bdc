/*
 * Tests the start-up entry points. startApplication and applicationMain build a window from a
 * storyboard's initial scene and a delegate from a factory, then run the launch life cycle.
 * launchOptionsFromArguments turns command-line arguments into launch options, and
 * TerminationSignalWatcher reports signals on its own thread. The delegate and the storyboard's
 * RecordingViewController write to one CallbackLog, so a single ordered list shows how delegate
 * and view callbacks interleave. Tests that enter the main run loop end it by raising a signal
 * from a delegate hook, and a Watchdog stops the loop if that signal never arrives.
 */
#include "platform/ui/ApplicationMain.h"

#include "platform/core/RunLoop.h"
#include "platform/core/URL.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TerminationSignalWatcher.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/ui/ApplicationTestEnvironment.h"
#include "tests/fixtures/ui/RecordingViewController.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using testing_support::CallbackLog;
using testing_support::RecordingViewController;
using Lines = std::vector<std::string>;

namespace {

// Logs each life-cycle call into the shared log and offers hooks that tests use to raise signals
// at chosen moments.
class Delegate : public ui::ApplicationDelegate {
public:
    explicit Delegate(CallbackLog log) : m_log(std::move(log)) {}

    bool application_didFinishLaunchingWithOptions(ui::Application&, const LaunchOptions& options) override {
        launchOptions = options;
        // The log line records whether a window was already assigned and visible. "launch, window
        // set" without " and visible" shows the window exists at launch but is not yet shown.
        m_log->push_back(std::string("launch, window ") + (m_window ? "set" : "missing") +
                         (m_window && m_window->isVisible() ? " and visible" : "") +
                         (options ? ", options" : ""));
        // The hook runs after the launch is logged and before true is returned, so any signal it
        // raises comes after the launch entry.
        if (onLaunch)
            onLaunch();
        return true;
    }
    void applicationDidBecomeActive(ui::Application&) override { m_log->push_back("active"); }
    void applicationWillResignActive(ui::Application&) override { m_log->push_back("resign"); }
    void applicationDidEnterBackground(ui::Application&) override { m_log->push_back("background"); }
    void applicationWillTerminate(ui::Application&) override { m_log->push_back("terminate"); }
    // Logs the URL, then runs onOpenURL, then reports the URL as handled.
    std::optional<bool> application_openURL_options(ui::Application&, const core::URL& url,
                                                    const core::Value::Dictionary&) override {
        m_log->push_back("open " + url.absoluteString());
        if (onOpenURL)
            onOpenURL();
        return true;
    }
    std::shared_ptr<ui::Window> window() const override { return m_window; }
    void setWindow(std::shared_ptr<ui::Window> window) override { m_window = std::move(window); }

    std::function<void()> onLaunch;
    std::function<void()> onOpenURL;
    // Kept so a test can compare the options that reached the launch call.
    LaunchOptions launchOptions;

private:
    CallbackLog m_log;
    std::shared_ptr<ui::Window> m_window;
};

// Stops the main run loop should a test's signal never arrive, so that a fault fails the test
// rather than hanging it.
class Watchdog {
public:
    // The thread checks m_done every 100 ms, up to 300 times (about 30 seconds). If it was never
    // set, the thread marks fired and stops the main run loop so applicationMain returns.
    Watchdog()
        : m_thread([this] {
              for (int i = 0; i < 300 && !m_done; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              if (!m_done) {
                  fired = true;
                  core::RunLoop::main().stop();
              }
          }) {}
    // Setting m_done lets the thread leave at its next check, within about 100 ms, before it is
    // joined.
    ~Watchdog() {
        m_done = true;
        m_thread.join();
    }
    // Atomic because the watchdog thread writes it and the test thread reads it.
    std::atomic<bool> fired{false};

private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

} // namespace

// Registers a "Root" scene whose controller logs into calls and makes it the initial scene, so
// launching puts it in the window.
class ApplicationMainTest : public testing_support::ApplicationTestEnvironment {
protected:
    ApplicationMainTest() {
        storyboard->registerScene(
            "Root", [this](ui::Storyboard&) { return RecordingViewController::make("Root", calls); });
        storyboard->setInitialScene("Root");
    }

    // Each call makes a fresh Delegate and also stores it in delegate, so tests can inspect the
    // one the application actually used.
    ui::ApplicationDelegateFactory factory() {
        return [this] {
            delegate = std::make_shared<Delegate>(calls);
            return delegate;
        };
    }

    CallbackLog calls = testing_support::makeCallbackLog();
    std::shared_ptr<ui::Storyboard> storyboard = std::make_shared<ui::Storyboard>();
    std::shared_ptr<Delegate> delegate;
};

TEST_F(ApplicationMainTest, StartingMakesTheWindowFromTheInitialSceneBeforeLaunchingAndShowsItAfter) {
    EXPECT_TRUE(ui::startApplication(storyboard, factory()));
    // Launch is logged with the window set but not visible. The root then loads and appears, and
    // only then does the app become active.
    EXPECT_EQ(*calls, (Lines{"launch, window set", "Root viewDidLoad", "Root viewWillAppear",
                             "Root viewDidAppear", "active"}));
    EXPECT_EQ(ui::Application::sharedApplication().delegate(), delegate);
    auto window = delegate->window();
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(window->frame(), ui::Screen::main().bounds());
}

TEST_F(ApplicationMainTest, ASignalEndsTheRunWithTheTerminationSequence) {
    // Each round resets the shared application and clears the log, so the second signal meets a
    // fresh application.
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        ui::Application::sharedApplication().resetForTesting();
        calls->clear();
        auto factory = this->factory();
        // Wraps the factory so the hook is installed on the delegate just made. factory() has
        // already set delegate, so it is not null here.
        auto makeDelegate = [&] {
            auto made = factory();
            // The signal arrives while launching; it is handled once the loop runs.
            delegate->onLaunch = [signal] { std::raise(signal); };
            return made;
        };
        Watchdog watchdog;
        char name[] = "app";
        char* argv[] = {name, nullptr};
        // A return of 0 while the watchdog has not fired shows that the signal, not the backstop,
        // ended the loop.
        EXPECT_EQ(ui::applicationMain(1, argv, storyboard, makeDelegate), 0);
        EXPECT_FALSE(watchdog.fired);
        EXPECT_EQ(*calls, (Lines{"launch, window set", "Root viewDidLoad", "Root viewWillAppear",
                                 "Root viewDidAppear", "active", "resign", "background", "terminate"}));
    }
    // The process's own handlers are back.
    struct sigaction current {};
    sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

// A URL argument reaches the launch as options and is then handed to openURL once the app is
// active. Raising SIGTERM in the open hook ends the run right after delivery.
TEST_F(ApplicationMainTest, AURLArgumentLaunchesTheAppWithItAndThenHandsItOver) {
    ui::Application::sharedApplication().resetForTesting();
    auto factory = this->factory();
    auto makeDelegate = [&] {
        auto made = factory();
        delegate->onOpenURL = [] { std::raise(SIGTERM); };
        return made;
    };
    Watchdog watchdog;
    char name[] = "app", url[] = "wx4f8a2c6e1b3d5079://response?type=send&code=0";
    char* argv[] = {name, url, nullptr};
    EXPECT_EQ(ui::applicationMain(2, argv, storyboard, makeDelegate), 0);
    EXPECT_FALSE(watchdog.fired);
    // The options carry only the URL key, holding the argument text unchanged.
    EXPECT_EQ(delegate->launchOptions,
              (core::Value::Dictionary{{ui::ApplicationLaunchOptionsURLKey, std::string(url)}}));
    // ", options" appears on the launch line, and "open" comes after "active" but before the
    // termination sequence.
    EXPECT_EQ(*calls, (Lines{"launch, window set, options", "Root viewDidLoad", "Root viewWillAppear",
                             "Root viewDidAppear", "active", "open " + std::string(url), "resign",
                             "background", "terminate"}));
}

TEST_F(ApplicationMainTest, TheArgumentsGiveLaunchOptionsOnlyForAnAbsoluteURL) {
    // notes is how many log lines parsing the arguments should produce.
    struct Case {
        std::vector<const char*> arguments;
        std::optional<std::string> url;
        std::size_t notes;
    };
    // No extra argument gives no options and no note. An absolute URL alone gives options with no
    // note. A URL followed by more arguments still gives options, plus one note. Text that is not
    // an absolute URL, including an empty string, gives no options and one note.
    const Case cases[] = {
        {{"app"}, std::nullopt, 0},
        {{"app", "tencent1104812345://response?type=2"}, "tencent1104812345://response?type=2", 0},
        {{"app", "wx1://x", "--extra", "token=abc"}, "wx1://x", 1},
        {{"app", "not a url"}, std::nullopt, 1},
        {{"app", "relative/path"}, std::nullopt, 1},
        {{"app", ""}, std::nullopt, 1},
    };
    for (auto& c : cases) {
        // Clears the environment's log so each case counts only its own notes.
        log.clear();
        auto options = ui::launchOptionsFromArguments(int(c.arguments.size()), c.arguments.data());
        if (!c.url) {
            EXPECT_EQ(options, std::nullopt) << c.arguments.size();
        } else {
            EXPECT_EQ(options, (core::Value::Dictionary{{ui::ApplicationLaunchOptionsURLKey, *c.url}}));
        }
        EXPECT_EQ(log.lines().size(), c.notes);
        // The note never repeats the argument: it may carry a token.
        for (auto& line : log.lines()) {
            // Index 0 is the program name, which may appear in a note.
            for (std::size_t i = 1; i < c.arguments.size(); ++i) {
                // Empty arguments are skipped because find("") always matches at position 0.
                if (*c.arguments[i]) {
                    EXPECT_EQ(line.find(c.arguments[i]), std::string::npos) << line;
                }
            }
        }
    }
}

// The callback compares its thread id with the test thread's, and the raised signal must arrive
// there.
TEST_F(ApplicationMainTest, TheWatcherHearsEachSignalOnItsOwnThread) {
    std::atomic<int> heard{0};
    std::atomic<bool> otherThread{false};
    auto main = std::this_thread::get_id();
    {
        // The watcher lives only in this block, so it is destroyed before the checks. The callback
        // writes atomics because it runs on another thread.
        ui::TerminationSignalWatcher watcher([&](int signal) {
            otherThread = std::this_thread::get_id() != main;
            heard = signal;
        });
        ASSERT_TRUE(watcher.isWatching());
        std::raise(SIGINT);
        // Polls every 10 ms for up to 3000 rounds, about 30 seconds, so a missed signal fails the
        // test instead of hanging it.
        for (int i = 0; i < 3000 && heard == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(heard, SIGINT);
    EXPECT_TRUE(otherThread);
}
