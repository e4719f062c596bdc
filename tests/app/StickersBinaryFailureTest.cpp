/*
 * Runs the built app as a separate process against temporary homes and bundles, checking what it
 * prints when something at launch fails and what it does with statistics cut short by an exit. In
 * the first test, each case links the shipped bundle minus the files it names, lets prepare break
 * the home or write a bad file, launches, waits for the running line and stops the app with
 * SIGTERM. A case passes only if the exit status is 0, its one line appears exactly once, every
 * other line is one of the two standard launch lines, and no setting value appears anywhere. The
 * second test points statistics at a loopback server that holds the first request, ends the app in
 * three ways, relaunches on the same home and checks how many pieces the server took and which key
 * a resend carried.
 */
#include "platform/core/FileManager.h"
#include "platform/core/PropertyList.h"
#include "tests/app/RunningApp.h"
#include "tests/fixtures/LoopbackServer.h"
#include "tests/fixtures/SmallFileSystem.h"
#include "tests/fixtures/TempDir.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

using testing_support::LoopbackServer;
using testing_support::RunningApp;
using testing_support::TempDir;

namespace {

// The shared tail of every home failure line, appended after "; " in the expected text.
const std::string unkept = "the recent list, settings such as the dismissed guide, statistics and feedback "
                           "will not be kept after the "
                           "app ends";

// std::getline drops each '\n', so text ending in a newline yields no empty last line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every string value of the shipped settings: keys, identifiers, a secret. None may reach the
// console.
std::vector<std::string> settingValues() {
    // Only string values of six or more characters are gathered; other values are skipped, and a
    // missing or unreadable file gives an empty list, which the test rejects with an ASSERT.
    std::vector<std::string> values;
    auto settings =
        core::PropertyList::readDictionary(std::string(STICKERS_RESOURCES_DIR) + "/Settings.plist");
    for (auto& [key, value] : settings.value_or(core::Value::Dictionary{}))
        if (value.asString() && value.asString()->size() >= 6)
            values.push_back(*value.asString());
    return values;
}

// Waits until the condition holds; the limit only keeps a fault from hanging the test.
bool eventually(const std::function<bool()>& condition) {
    // The condition is checked once more after the loop, so one that turns true right at the
    // deadline still counts.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

// One run of the app: a home and a bundle (the shipped one, but for what a case writes itself).
struct Launch {
    // home stays owned here even when homePath is pointed elsewhere, so files written into it live
    // for the whole run.
    TempDir home;
    TempDir bundle;
    std::string homePath = home.path();
    // Held by the launch so that a mounted file system lasts as long as the app that uses it.
    std::unique_ptr<testing_support::SmallFileSystem> mount;
};

} // namespace

// What fails in silence otherwise: each says so in one line at launch, naming the file or folder;
// the app runs on and ends cleanly, and nothing a setting holds reaches the console.
TEST(StickersBinaryFailureTest, EachFailureSaysSoOnceNamingWhatFailed) {
    struct Case {
        const char* name;
        std::set<std::string> bundleLeavesOut;
        std::function<void(Launch&)> prepare;
        std::function<std::string(const Launch&)> line;
    };
    // A plist cut off inside its dictionary, used for both the recent list and the user defaults.
    const std::string brokenPlist = "<?xml version=\"1.0\"?><plist><dict><key>broken";
    const Case cases[] = {
        {"the home is a regular file",
         {},
         [](Launch& run) { run.homePath = run.home.write("a-file", "x"); },
         [&](const Launch& run) {
             // A regular file at the home path gives "not a folder" rather than an errno text.
             return "home: " + run.homePath + " cannot be written (not a folder); " + unkept;
         }},
        {"the home is under /proc",
         {},
         [](Launch& run) { run.homePath = "/proc/stickers-home"; },
         [&](const Launch& run) {
             // The path does not exist under /proc, so the expected reason is the ENOENT message.
             return "home: " + run.homePath + " cannot be written (" + std::strerror(ENOENT) + "); " + unkept;
         }},
        {"the home is on a read-only file system",
         {},
         [](Launch& run) {
             // A 64 KiB read-only mount; when it cannot be mounted the case is passed over below.
             run.mount = std::make_unique<testing_support::SmallFileSystem>("ro,size=64k");
             run.homePath = run.mount->path();
         },
         [&](const Launch& run) {
             return "home: " + run.homePath + " cannot be written (" + std::strerror(EROFS) + "); " + unkept;
         }},
        {"the recent list does not read",
         {},
         [&](Launch& run) { run.home.write("Documents/recent.plist", brokenPlist); },
         [](const Launch& run) {
             // The unreadable file is expected to be renamed to recent.broken.plist beside it, not
             // deleted.
             return "recent list: " + run.home / "Documents/recent.plist" + " does not read; it is kept as " +
                    run.home / "Documents/recent.broken.plist" + " and a fresh one is started";
         }},
        {"the user defaults do not read",
         {},
         [&](Launch& run) { run.home.write("Library/Preferences/defaults.plist", brokenPlist); },
         [](const Launch& run) {
             return "user defaults: " + run.home / "Library/Preferences/defaults.plist" +
                    " does not read; it is kept as " +
                    run.home / "Library/Preferences/defaults.broken.plist" + " and a fresh one is started";
         }},
        {"the settings are missing",
         {"Settings.plist"},
         [](Launch&) {},
         [](const Launch& run) {
             // The case leaves Settings.plist out of the linked bundle and writes nothing in its
             // place.
             return "settings: " + run.bundle / "Settings.plist" + " is missing; every service stays off";
         }},
        {"the settings do not read",
         {"Settings.plist"},
         [&](Launch& run) {
             // Cut short in the middle of a secret: what the file holds is never printed.
             auto shipped =
                 core::FileManager::readFile(std::string(STICKERS_RESOURCES_DIR) + "/Settings.plist");
             std::string text(shipped->view());
             // find gives the key's offset, and 40 characters past it ends inside that entry, so
             // the file no longer reads as a dictionary.
             run.bundle.write("Settings.plist", text.substr(0, text.find("WeChatAppSecret") + 40));
         },
         [](const Launch& run) {
             return "settings: " + run.bundle / "Settings.plist" +
                    " does not read as a dictionary; every service stays off";
         }},
        {"the strings have broken lines",
         {"Localizable.strings"},
         [](Launch& run) {
             auto shipped =
                 core::FileManager::readFile(std::string(STICKERS_RESOURCES_DIR) + "/Localizable.strings");
             std::string text(shipped->view());
             std::size_t third = text.find('\n', text.find('\n') + 1) + 1;
             run.bundle.write("Localizable.strings",
                              text.substr(0, third) + "\"broken\" = \"no semicolon\"\n" + text.substr(third));
         },
         [](const Launch& run) {
             return "strings: " + run.bundle / "Localizable.strings" +
                    " line 3 does not read; every entry that reads is used";
         }},
    };
    const auto secrets = settingValues();
    // An empty list would make the secret check below pass without testing anything.
    ASSERT_FALSE(secrets.empty());
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Launch run;
        // Linking comes before prepare, so a case's own file replaces the one left out.
        testing_support::linkShippedBundle(run.bundle, c.bundleLeavesOut);
        c.prepare(run);
        // Only a case that asked for a mount and did not get one is passed over, with a line in
        // gtest's skip format.
        if (run.mount && !run.mount->mounted()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": no file system can be mounted here\n";
            continue;
        }
        // Launched with the possibly redirected homePath, no arguments and the case's bundle.
        RunningApp app(run.homePath, {}, run.bundle.path());
        ASSERT_TRUE(app.started());
        ASSERT_TRUE(app.waitFor(testing_support::runningLine + "\n", std::chrono::seconds(60)))
            << app.output();
        // stop sends the signal and waits up to 60 s; an empty result means the process had not
        // exited.
        auto status = app.stop(SIGTERM, std::chrono::seconds(60));
        ASSERT_TRUE(status.has_value()) << "still running after the signal";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << app.output();

        // The line once, and nothing else but what every launch says.
        std::string expected = c.line(run);
        // seen counts exact matches of the expected line; any other line must be one of the two
        // every launch prints.
        int seen = 0;
        for (auto& line : linesOf(app.output())) {
            if (line == expected)
                ++seen;
            else
                EXPECT_TRUE(line == testing_support::runningLine || line == testing_support::onlineConfigLine)
                    << line;
        }
        EXPECT_EQ(seen, 1) << app.output();
        // Each value is searched for anywhere in the output, not only as a whole line.
        for (auto& secret : secrets)
            EXPECT_EQ(app.output().find(secret), std::string::npos) << "a setting's value on the console";
    }
}

// The app ends while statistics has a piece on its way. An answer that comes within the exit's
// wait is noted, so the next launch sends nothing; one that comes too late (SIGTERM) or never
// reaches the app (kill -9) leaves the piece to the next launch, which sends it under the same
// identity: the server, holding it already, drops it, and every event counts once.
TEST(StickersBinaryFailureTest, StatisticsCutShortAreSentAgainUnderTheSameIdentityAndCountedOnce) {
    struct Case {
        const char* name;
        int signal;
        bool answerBeforeExit;
    };
    const Case cases[] = {
        {"SIGTERM, the answer on its way", SIGTERM, true},
        {"SIGTERM, the answer too late", SIGTERM, false},
        {"kill -9", SIGKILL, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server; // the first piece waits for the test's word before it is answered
        server.on("/events", [&](const httplib::Request&, httplib::Response&) {
            // received() holds one request only while the first is being handled, so that request
            // alone hangs and later ones are answered at once.
            if (server.received().size() == 1)
                server.hang();
        });
        TempDir bundle;
        testing_support::linkShippedBundle(bundle, {"Settings.plist"});
        auto settings =
            core::PropertyList::readDictionary(std::string(STICKERS_RESOURCES_DIR) + "/Settings.plist");
        ASSERT_TRUE(settings);
        (*settings)["StatisticsServer"] = server.url();
        bundle.write("Settings.plist", *core::PropertyList::toXml(core::Value(*settings)));
        TempDir home;
        // An event kept from an earlier run, so statistics has a piece to send as soon as the app
        // starts.
        home.write("Library/Statistics/events.log",
                   R"({"name":"EVENT_SCORE_ALERT_OK","time":1700000000,"key":"k","channel":"Kavari"})"
                   "\n");

        {
            RunningApp first(home.path(), {}, bundle.path());
            ASSERT_TRUE(first.started());
            // The first piece has reached the server and is being held when the signal is sent.
            ASSERT_TRUE(eventually([&] { return !server.received().empty(); })) << first.output();
            first.signal(c.signal);
            // Releasing only after the signal lets the answer arrive during the app's exit wait.
            if (c.answerBeforeExit)
                server.release();
            auto status = first.waitForExit(std::chrono::seconds(60));
            ASSERT_TRUE(status.has_value()) << "still running after the signal";
        }
        // Releases the held request in every case, so the server finishes taking the first piece.
        server.release();
        std::string key = server.received()[0].header("Idempotency-Key");
        ASSERT_FALSE(key.empty());
        // The second launch starts only once the server holds the first piece's key, so its resend
        // meets a piece already taken.
        ASSERT_TRUE(eventually([&] { return server.holdsKey(key); }));

        RunningApp second(home.path(), {}, bundle.path());
        ASSERT_TRUE(second.started());
        ASSERT_TRUE(second.waitFor(testing_support::runningLine + "\n", std::chrono::seconds(60)));
        // The outbox file's disappearance is taken as the sign that the second launch has sent
        // what it had.
        ASSERT_TRUE(eventually([&] {
            return !core::FileManager::fileExists(home / "Library/Statistics/outbox.log");
        })) << "the piece was not sent again";
        auto status = second.stop(SIGTERM, std::chrono::seconds(60));
        ASSERT_TRUE(status.has_value());

        // A resend is kept apart in repeats(): received() stays at one, and repeats holds none
        // when the answer came before exit and one otherwise.
        EXPECT_EQ(server.received().size(), 1u); // taken once
        auto repeats = server.repeats();
        ASSERT_EQ(repeats.size(), c.answerBeforeExit ? 0u : 1u);
        for (auto& repeat : repeats)
            EXPECT_EQ(repeat.header("Idempotency-Key"), key);
    }
}
