#include "platform/core/PropertyList.h"
#include "tests/app/RunningApp.h"
#include "tests/fixtures/LoopbackServer.h"
#include "tests/fixtures/TempDir.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>

using testing_support::launchConsole;
using testing_support::RunningApp;
using testing_support::runningLine;

TEST(StickersBinaryTest, TheAppRunsUntilItIsAskedToStopAndThenEndsCleanly) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        testing_support::TempDir home;
        RunningApp app(home.path());
        ASSERT_TRUE(app.started());
        ASSERT_TRUE(app.waitFor(launchConsole, std::chrono::seconds(60))) << app.output();
        auto status = app.stop(signal, std::chrono::seconds(60));
        ASSERT_TRUE(status.has_value()) << "still running after the signal";
        EXPECT_TRUE(WIFEXITED(*status)) << app.output();
        EXPECT_EQ(WEXITSTATUS(*status), 0) << app.output();
        // Nothing else on the console: no key, no sanitizer report.
        EXPECT_EQ(app.output(), launchConsole);
    }
}

TEST(StickersBinaryTest, AURLArgumentLaunchesTheAppWithItWhatIsNotAURLIsNotedAndLeftOut) {
    struct Case {
        std::string argument;
        std::string console;
    };
    const Case cases[] = {
        {"wx4f8a2c6e1b3d5079://response?type=send&code=0", launchConsole},
        {"not a url", "launch: the argument is not an absolute URL; launching without it\n" + launchConsole},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.argument);
        testing_support::TempDir home;
        RunningApp app(home.path(), {c.argument});
        ASSERT_TRUE(app.started());
        ASSERT_TRUE(app.waitFor(launchConsole, std::chrono::seconds(60))) << app.output();
        auto status = app.stop(SIGTERM, std::chrono::seconds(60));
        ASSERT_TRUE(status.has_value()) << "still running after the signal";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << app.output();
        EXPECT_EQ(app.output(), c.console);
    }
}

TEST(StickersBinaryTest, ServersThatNeverAnswerDoNotHoldUpTheExit) {
    // Every service server the settings can name, played by one that never answers.
    testing_support::LoopbackServer hanging;
    for (const char* path : {"/events", "/config", "/feedback/messages", "/feedback/replies"})
        hanging.on(path, [&](const httplib::Request&, httplib::Response&) { hanging.hang(); });
    // The shipped bundle, but for its settings.
    testing_support::TempDir bundle;
    testing_support::linkShippedBundle(bundle, {"Settings.plist"});
    auto settings =
        core::PropertyList::readDictionary(std::string(STICKERS_RESOURCES_DIR) + "/Settings.plist");
    ASSERT_TRUE(settings);
    for (const char* server : {"StatisticsServer", "OnlineConfigServer", "FeedbackServer"})
        (*settings)[server] = hanging.url();
    bundle.write("Settings.plist", *core::PropertyList::toXml(core::Value(*settings)));

    // An event kept from an earlier run, so that statistics sends a batch at launch too.
    testing_support::TempDir home;
    home.write("Library/Statistics/events.log",
               R"({"name":"EVENT_SCORE_ALERT_OK","time":1700000000,"key":"k","channel":"Kavari"})"
               "\n");
    // The sanitizer build's leak scan at exit is not the app's exit: it is left out of this run's
    // timing (the other runs of the app check for leaks).
    RunningApp app(home.path(), {}, bundle.path(), {"ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"});
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.waitFor(runningLine + "\n", std::chrono::seconds(60))) << app.output();
    // The launch started the support library: its three clients' transfers are under way.
    auto inFlight = [&] {
        bool events = false, config = false, feedback = false;
        for (const auto& request : hanging.received()) {
            events = events || request.target.rfind("/events", 0) == 0;
            config = config || request.target.rfind("/config", 0) == 0;
            feedback = feedback || request.target.rfind("/feedback/", 0) == 0;
        }
        return events && config && feedback;
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!inFlight() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(inFlight()) << "not every client reached the server";
    auto before = std::chrono::steady_clock::now();
    auto status = app.stop(SIGTERM, std::chrono::seconds(60));
    auto took = std::chrono::steady_clock::now() - before;
    ASSERT_TRUE(status.has_value()) << "still running after the signal";
    EXPECT_LT(took, std::chrono::seconds(1));
    EXPECT_TRUE(WIFEXITED(*status)) << app.output();
    EXPECT_EQ(WEXITSTATUS(*status), 0) << app.output();
    EXPECT_EQ(app.output(), runningLine + "\n");
}
