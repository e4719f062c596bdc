#include "platform/core/PropertyList.h"
#include "tests/app/RunningApp.h"
#include "tests/fixtures/LoopbackServer.h"
#include "tests/fixtures/TempDir.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

using testing_support::launchConsole;
using testing_support::onlineConfigLine;
using testing_support::RunningApp;
using testing_support::runningLine;

namespace {

// The shipped bundle with a packs folder of the test's own (written into the folder returned).
std::string bundleWithOwnPacks(const testing_support::TempDir& bundle) {
    testing_support::linkShippedBundle(bundle, {"表情包"});
    return bundle.mkdir("表情包");
}

// A home in which the first-run guide was dismissed, so the library is what the first frame shows.
void dismissGuide(const testing_support::TempDir& home) {
    home.write("Library/Preferences/defaults.plist",
               *core::PropertyList::toXml(core::Value(core::Value::Dictionary{{"isUserGuideShown", true}})));
}

// The process's peak resident memory (VmHWM), in bytes.
std::optional<std::size_t> residentPeak(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoull(line.substr(6)) * 1024;
    }
    return std::nullopt;
}

std::size_t occurrences(const std::string& text, const std::string& line) {
    std::size_t count = 0;
    for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        ++count;
    return count;
}

} // namespace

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

// What the bundle gives that the app cannot use is named on the console once each, with why; a
// 2 GiB sticker (with nothing on disk) is refused before it is read, so it costs no memory.
TEST(StickersBinaryTest, WhatTheBundleRefusesIsNamedOnceAndAHugeStickerCostsNothing) {
    testing_support::TempDir bundle, home;
    std::string packs = bundleWithOwnPacks(bundle);
    dismissGuide(home);
    core::Value::Array list;
    for (const char* name : {"好", "坏", "管道", "大", "../逃"})
        list.push_back(core::Value::Dictionary{{"name", name}});
    bundle.write("表情包/info.plist", *core::PropertyList::toXml(core::Value(list)));
    bundle.mkdir("表情包/好");
    std::filesystem::copy_file(std::string(STICKERS_RESOURCES_DIR) + "/表情包/笑脸/1.gif",
                               packs + "/好/1.gif");
    bundle.write("表情包/坏/1.gif", "GIF89a and nothing else");
    bundle.mkdir("表情包/管道");
    ASSERT_EQ(mkfifo((packs + "/管道/1.gif").c_str(), 0600), 0);
    bundle.write("表情包/大/1.gif", "");
    std::filesystem::resize_file(packs + "/大/1.gif", std::uintmax_t{2} << 30);

    RunningApp app(home.path(), {}, bundle.path(), {"STICKERS_TRACE_LAUNCH=1"});
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.waitFor("stickers: first frame\n", std::chrono::seconds(60))) << app.output();
    ASSERT_TRUE(app.waitFor(onlineConfigLine + "\n", std::chrono::seconds(60))) << app.output();
    auto peak = residentPeak(app.pid());
    auto status = app.stop(SIGTERM, std::chrono::seconds(60));
    ASSERT_TRUE(status.has_value()) << "still running after the signal";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << app.output();

    for (const std::string& line : {
             "packs: " + packs +
                 "/info.plist: entries that name no pack folder left out: 1 (the first: entry 4 \"../逃\")",
             "stickers: " + packs + "/坏/1.gif does not decode as a GIF; left out",
             "stickers: " + packs + "/管道/1.gif is not a regular file; left out",
             "stickers: " + packs + "/大/1.gif is larger than the sticker limit of 16777216 bytes; left out",
         })
        EXPECT_EQ(occurrences(app.output(), line + "\n"), 1u) << line << "\n" << app.output();
    EXPECT_EQ(app.output().find("好"), std::string::npos) << "the good pack is not named";
    ASSERT_TRUE(peak.has_value());
    EXPECT_LT(*peak, std::size_t{1} << 30) << "peak resident memory";
}

// A pack list of 100,000 packs is parsed off the main loop, so that SIGTERM at any moment of the
// launch ends the app within a second (the sanitizer build's leak scan, which is not the app's
// exit, left out as in the exit test above). Before its signal handling is set up, the process
// simply dies of the signal.
TEST(StickersBinaryTest, ALaunchWithAHundredThousandPacksEndsWithinASecondOfSIGTERM) {
    testing_support::TempDir bundle, home;
    bundleWithOwnPacks(bundle);
    dismissGuide(home);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n";
    for (int i = 0; i < 100000; ++i)
        xml += "\t<dict>\n\t\t<key>name</key>\n\t\t<string>包" + std::to_string(i) + "</string>\n\t</dict>\n";
    xml += "</array>\n</plist>\n";
    bundle.write("表情包/info.plist", xml);

    for (int ms : {100, 400, 700, 1000, 1400, 1800, 2400, 3200, 4500}) {
        SCOPED_TRACE(std::to_string(ms) + " ms into the launch");
        RunningApp app(home.path(), {}, bundle.path(), {"ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"});
        ASSERT_TRUE(app.started());
        // The moment of the launch the signal comes at.
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        auto before = std::chrono::steady_clock::now();
        auto status = app.stop(SIGTERM, std::chrono::seconds(60));
        auto took = std::chrono::steady_clock::now() - before;
        ASSERT_TRUE(status.has_value()) << "still running after the signal";
        EXPECT_LT(took, std::chrono::seconds(1));
        bool diedOfIt = WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM;
        EXPECT_TRUE((WIFEXITED(*status) && WEXITSTATUS(*status) == 0) || (diedOfIt && app.output().empty()))
            << app.output();
    }
}
