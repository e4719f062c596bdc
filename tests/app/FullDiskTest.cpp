/*
 * Checks how three stores behave when their files cannot be written: the recent sticker list, the
 * user defaults and the statistics event log. Each store is wrapped in a Store record built from a
 * home path. The record pairs a change function that alters memory with a check that the file on
 * disk equals memory. The first test runs each store on its own small file system that is filled
 * and then cleared, checking the log and the catch-up write. The second points the home at a plain
 * file and expects the stores to work quietly in memory after a single report.
 */
#include "app/ExpressionDataManager.h"
#include "platform/core/FileManager.h"
#include "platform/core/Home.h"
#include "platform/core/UserDefaults.h"
#include "platform/services/statistics/StatisticsClient.h"
#include "tests/app/CatalogueFixture.h"
#include "tests/fixtures/SmallFileSystem.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using core::Value;

namespace {

// Returns the names of the client's stored events in order, for comparison with the names that
// were sent.
std::vector<std::string> eventNames(statistics::StatisticsClient& client) {
    std::vector<std::string> out;
    for (auto& e : client.storedEvents())
        out.push_back(e.name);
    return out;
}

} // namespace

// Stores on a disk that fills up: the recent list, the user defaults and statistics.
class FullDiskTest : public CatalogueFixture {
protected:
    FullDiskTest() {
        // One pack of three GIFs, so sticker(n) has three distinct paths to cycle through.
        writePackList({"p"});
        for (int i = 0; i < 3; ++i)
            addSticker("p", std::to_string(i) + ".gif");
    }
    // n % 3 maps any change number onto one of the three files; for example, 101 gives 2.gif.
    std::string sticker(int n) const { return packsFolder() + "/p/" + std::to_string(n % 3) + ".gif"; }

    // One store: how a change is made, and whether the file holds what memory holds.
    struct Store {
        std::string name;
        std::string file;
        std::function<void(int n)> change;
        std::function<bool()> fileMatchesMemory;
    };

    // These are factories rather than Stores, so each store is built only after the test has set
    // the home directory it will write to.
    std::vector<std::function<Store(const std::string& home)>> stores() {
        return {
            [this](const std::string& home) {
                // A separate data manager, not the shared instance, is made for each home.
                auto catalogue = std::make_shared<ExpressionDataManager>();
                return Store{"recent list", home + "/Documents/recent.plist",
                             [this, catalogue](int n) { catalogue->submitRecentExpression(sticker(n)); },
                             [catalogue, home] {
                                 auto file = core::PropertyList::readArray(home + "/Documents/recent.plist");
                                 auto& memory = *catalogue->recentExps();
                                 // The file is read back as an array and must equal the in-memory
                                 // recent list element for element.
                                 return file && *file == Value::Array(memory.begin(), memory.end());
                             }};
            },
            [](const std::string& home) {
                auto& defaults = core::UserDefaults::standard();
                std::string file = home + "/Library/Preferences/defaults.plist";
                return Store{"user defaults", file, [&defaults](int n) { defaults.setInteger("counter", n); },
                             [&defaults, file] {
                                 auto saved = core::PropertyList::readDictionary(file);
                                 // A missing file or a missing key counts as a mismatch.
                                 return saved && saved->count("counter") &&
                                        saved->at("counter") == *defaults.objectForKey("counter");
                             }};
            },
            [](const std::string& home) {
                auto client = std::make_shared<statistics::StatisticsClient>();
                // sent records every name passed to the client, which is the expected contents of
                // its stored events.
                auto sent = std::make_shared<std::vector<std::string>>();
                return Store{"statistics", home + "/Library/Statistics/events.log",
                             [client, sent](int n) {
                                 sent->push_back("E" + std::to_string(n));
                                 client->event(sent->back());
                             },
                             [client, sent] { return eventNames(*client) == *sent; }};
            },
        };
    }
};

// Writing starts to fail: one line naming the store and the file, none while it keeps failing.
// Memory keeps every change, and the first write that goes through stores all of it.
TEST_F(FullDiskTest, AStoreSaysOnceThatItCannotWriteAndCatchesUpWhenItCan) {
    for (auto& make : stores()) {
        testing_support::FullDisk disk;
        disk.makeRoom();
        // The home is set before the store is made, so paths below it land on the small disk.
        core::Home::setDirectory(disk.path());
        Store store = make(disk.path());
        SCOPED_TRACE(store.name);
        store.change(0);
        ASSERT_TRUE(store.fileMatchesMemory());

        disk.fill();
        // The log is cleared after the fill, so only lines from the hundred failing changes count,
        // and they must yield exactly one line.
        log.clear();
        for (int n = 1; n <= 100; ++n)
            store.change(n);
        auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[1]);
        // rfind at position 0 is a prefix test. The line must begin with the store's name, its
        // file and the ENOSPC text; whatever follows the semicolon is not checked.
        EXPECT_EQ(lines[0].rfind(
                      store.name + ": cannot write " + store.file + " (" + std::strerror(ENOSPC) + "); ", 0),
                  0u)
            << lines[0];
        // While writes fail, memory is ahead of the file.
        EXPECT_FALSE(store.fileMatchesMemory());

        disk.makeRoom();
        // One change after room returns must write everything held in memory and log no further
        // line.
        store.change(101);
        EXPECT_TRUE(store.fileMatchesMemory());
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

// Once the launch has said that the home cannot be written, the stores work in memory without a
// word more.
TEST_F(FullDiskTest, AfterTheHomeIsReportedUnwritableTheStoresWorkInMemoryQuietly) {
    std::string file = home.write("not-a-folder", "x");
    // A plain file used as home cannot hold folders below it.
    core::Home::setDirectory(file);
    // The first report returns false and logs one line naming the path, the reason and the given
    // description of what is kept.
    EXPECT_FALSE(core::Home::reportIfUnwritable("what is kept"));
    ASSERT_EQ(log.lines(),
              std::vector<std::string>{"home: " + file +
                                       " cannot be written (not a folder); what is kept will not be "
                                       "kept after the app ends"});
    EXPECT_FALSE(core::Home::reportIfUnwritable("what is kept")); // said once
    log.clear();
    for (auto& make : stores()) {
        // Each store gets the unwritable path as its home, and its two changes must log nothing.
        Store store = make(file);
        SCOPED_TRACE(store.name);
        store.change(1);
        store.change(2);
    }
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    // The defaults still hold the last value in memory.
    EXPECT_EQ(core::UserDefaults::standard().integerForKey("counter"), 2);
}
