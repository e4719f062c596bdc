/*
 * Tests how ExpressionDataManager builds its pack list from the bundle's packs folder and
 * info.plist. They cover list order and indexes, records for listed packs with no folder, and the
 * single log line that names a refused list or refused entries. They also cover a long list parsed
 * on a worker and announced later, the recents and the counts kept across clearCache, the
 * generator that writes info.plist, and the shared instance. Each test builds its own catalogue
 * from the fixture's temporary bundle and home. The fixture's log captures the lines the catalogue
 * writes, and most tests clear it just before the step they check.
 */
#include "app/ExpressionDataManager.h"

#include "platform/core/FileManager.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "tests/app/CatalogueFixture.h"
#include "testsupport/BinaryPlist.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using core::Value;

// Adds nothing to the fixture, so each catalogue reads only what the test wrote into the bundle
// and home.
class ExpressionDataManagerTest : public CatalogueFixture {};

// The folders are made in b, c, a order, so the list's c, a, b order can only come from
// info.plist.
TEST_F(ExpressionDataManagerTest, PacksFollowTheListOrderWhateverIsOnDisk) {
    addSticker("b", "1.png");
    addSticker("c", "1.png");
    addSticker("a", "1.png");
    writePackList({"c", "a", "b"});

    // The list is short, so the packs are already in place when the constructor returns; the
    // long-list test below waits for them instead.
    ExpressionDataManager catalogue;
    ASSERT_EQ(catalogue.expFolderPath(), packsFolder());
    auto& packs = *catalogue.installedExps();
    ASSERT_EQ(packs.size(), 3u);
    const char* expected[] = {"c", "a", "b"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(packs[i]->folderName(), expected[i]);
        // A pack's index is its position in the list, here 0 to 2.
        EXPECT_EQ(packs[i]->index(), i);
        EXPECT_EQ(packs[i]->folderPath(), packsFolder() + "/" + expected[i]);
    }
}

// The record comes from the list alone: with no folder there are no stickers, and a preview index
// of -1 means no preview.
TEST_F(ExpressionDataManagerTest, ListedPackWithoutFolderStillHasARecord) {
    writePackList({"gone"});
    ExpressionDataManager catalogue;
    ASSERT_EQ(catalogue.installedExps()->size(), 1u);
    auto& pack = *catalogue.installedExps()->front();
    EXPECT_EQ(pack.count(), 0u);
    EXPECT_EQ(pack.previewIndex(), -1);
}

// What the list does not give is left out with one line naming the list and why, however many
// of its entries are refused.
TEST_F(ExpressionDataManagerTest, MalformedPackListsGiveNoPacksOrSkipBadElementsWithOneLine) {
    const std::string list = packsFolder() + "/info.plist";
    testing_support::BinaryPlist damaged; // a key with a NUL, on which libplist aborts
    // The key is "name" followed by a NUL, so the list must be refused whole and not read as a
    // pack named cat.
    std::size_t dict =
        damaged.dictionary({damaged.utf16({u'n', u'a', u'm', u'e', 0})}, {damaged.ascii("cat")});
    const core::Data damagedList = damaged.build(damaged.array({dict}));
    auto plist = [](const Value& value) { return *core::PropertyList::toXml(value); };
    const std::string notAList = "packs: " + list + " is not a property list of an array; no packs";
    // Each case writes contents to info.plist and gives the folder names it expects, plus the one
    // log line expected for that case.
    struct Case {
        const char* name;
        std::string contents;
        std::vector<std::string> packs;
        std::string line;
    } cases[] = {
        {"dictionary root", plist(Value(Value::Dictionary{{"name", "a"}})), {}, notAList},
        {"not a property list", "not a property list", {}, notAList},
        {"damaged binary list", std::string(damagedList.view()), {}, notAList},
        {"bad elements",
         plist(Value(Value::Array{"a", Value::Dictionary{{"name", 3}}, Value::Dictionary{{"other", "a"}},
                                  Value::Dictionary{{"name", "ok"}}})),
         {"ok"},
         "packs: " + list + ": entries that name no pack folder left out: 3 (the first: entry 0 (no name))"},
        {"unsafe names",
         plist(Value(Value::Array{Value::Dictionary{{"name", "line\nbreak/\"quoted\""}},
                                  Value::Dictionary{{"name", "../escape"}}, Value::Dictionary{{"name", ".."}},
                                  Value::Dictionary{{"name", ""}}, Value::Dictionary{{"name", "猫"}}})),
         {"猫"},
         // Quoted, with what could garble the console escaped.
         "packs: " + list +
             ": entries that name no pack folder left out: 4 (the first: entry 0 "
             "\"line\\x0abreak/\\x22quoted\\x22\")"},
    };
    // In "bad elements", a bare string, a name of 3 and a missing name are refused, leaving only
    // "ok"; entry 0 is reported because it is the first refused.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        bundle.write("表情包/info.plist", c.contents);
        // Clearing the log here means each case is checked only against its own line.
        log.clear();
        // A new catalogue for each case rereads the file just written, because no shared state is
        // kept between them.
        ExpressionDataManager catalogue;
        std::vector<std::string> names;
        for (auto& pack : *catalogue.installedExps())
            names.push_back(pack->folderName());
        EXPECT_EQ(names, c.packs);
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
    }
    // The element's position in the list stays its index.
    ExpressionDataManager catalogue;
    // The file still holds the last case, where 猫 is the fifth element, so its index is 4 and not
    // 0.
    EXPECT_EQ(catalogue.installedExps()->front()->index(), 4);
}

// Three failures in turn: a folder with no list, a list that is a FIFO, then no folder at all.
TEST_F(ExpressionDataManagerTest, APackListThatDoesNotReadIsNamedWithWhy) {
    const std::string list = packsFolder() + "/info.plist";
    // The folder exists but holds no info.plist, which gives the "cannot be opened" line.
    bundle.mkdir("表情包");
    log.clear();
    EXPECT_TRUE(ExpressionDataManager().installedExps()->empty());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"packs: " + list + " cannot be opened; no packs"});

    // A FIFO would hold the launch until some writer came.
    ASSERT_EQ(mkfifo(list.c_str(), 0600), 0);
    log.clear();
    EXPECT_TRUE(ExpressionDataManager().installedExps()->empty());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"packs: " + list + " is not a regular file; no packs"});

    // The FIFO goes first, then the folder, so the last catalogue reports on the bundle itself.
    std::filesystem::remove(list);
    std::filesystem::remove_all(packsFolder());
    log.clear();
    EXPECT_TRUE(ExpressionDataManager().installedExps()->empty());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"packs: the bundle " + bundle.path() +
                                                    " has no 表情包 folder; no packs"});
}

// A list too long to parse within a few frames is parsed on a worker: the catalogue starts empty,
// and the packs come whole, in list order, on a later turn, announced with the list as sender.
TEST_F(ExpressionDataManagerTest, ALongPackListArrivesWholeOnALaterTurn) {
    // The XML is written by hand so that 20000 entries plus one unsafe name pass
    // inlinePackListBytes.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n";
    const int count = 20000;
    for (int i = 0; i < count; ++i)
        xml += "<dict><key>name</key><string>pack" + std::to_string(i) + "</string></dict>\n";
    xml += "<dict><key>name</key><string>../out</string></dict>\n</array>\n</plist>\n";
    // If the list were not above the threshold, it would be parsed inline and the worker path
    // would go untested.
    ASSERT_GT(xml.size(), ExpressionDataManager::inlinePackListBytes);
    bundle.write("表情包/info.plist", xml);

    ExpressionDataManager catalogue;
    // The shared array is held before it is filled: the same object is filled later and serves as
    // the notification's sender.
    auto packs = catalogue.installedExps();
    EXPECT_TRUE(packs->empty());
    int announced = 0;
    auto token = core::NotificationCenter::defaultCenter().addObserver(
        ExpressionDataManager::packsDidLoadNotification, packs.get(), [&](const core::Notification&) {
            // This check runs inside the observer, so it shows that the array is already whole
            // when the announcement comes.
            EXPECT_EQ(packs->size(), std::size_t(count));
            ++announced;
        });
    // Pumps the main run loop until the announcement arrives, failing if the limit of 60 passes
    // first.
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return announced > 0; }, 60));
    core::NotificationCenter::defaultCenter().removeObserver(token);
    ASSERT_EQ(packs->size(), std::size_t(count));
    // The first, second and last entries are enough to check order, index and path across the
    // whole list.
    for (int i : {0, 1, count - 1}) {
        EXPECT_EQ((*packs)[i]->folderName(), "pack" + std::to_string(i));
        EXPECT_EQ((*packs)[i]->index(), i);
        EXPECT_EQ((*packs)[i]->folderPath(), packsFolder() + "/pack" + std::to_string(i));
    }
    // The refused entry's position is count, 20000, because it follows the 20000 good entries. The
    // worker logs in the same format as the inline parse.
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"packs: " + packsFolder() +
                                       "/info.plist: entries that name no pack folder left out: 1 "
                                       "(the first: entry " +
                                       std::to_string(count) + " \"../out\")"});
}

// A recent file alone is not enough: with no packs folder, the path is nullopt and the recents are
// empty too.
TEST_F(ExpressionDataManagerTest, NoPacksFolderMeansNoPacksAndNoRecents) {
    writeRecentFile(Value(Value::Array{"a/1.png"}));
    ExpressionDataManager catalogue;
    EXPECT_EQ(catalogue.expFolderPath(), std::nullopt);
    EXPECT_TRUE(catalogue.installedExps()->empty());
    EXPECT_TRUE(catalogue.recentExps()->empty());
}

// The first listing of a pack's folder is kept: a sticker added later stays unseen until
// clearCache lists the folder again, while the preview index stays 0.
TEST_F(ExpressionDataManagerTest, ClearCacheListsFoldersAgainButKeepsPreviewIndex) {
    addSticker("p", "1.png");
    writePackList({"p"});
    ExpressionDataManager catalogue;
    auto& pack = *catalogue.installedExps()->front();
    EXPECT_EQ(pack.count(), 1u);
    EXPECT_EQ(pack.previewIndex(), 0);
    addSticker("p", "0.gif");
    EXPECT_EQ(pack.count(), 1u); // listed once, not again
    catalogue.clearCache();
    EXPECT_EQ(pack.count(), 2u);
    EXPECT_EQ(pack.previewIndex(), 0);
}

TEST_F(ExpressionDataManagerTest, GeneratorWritesTheFoldersInGb18030Order) {
    for (const char* pack : {"猫", "1号", "表情", "动物", "abc"})
        bundle.mkdir(std::string("表情包/") + pack);
    // The folder holds both spellings, and the expected result shows that only ".DS_STORE" is left
    // out. Plain files such as .DS_Store are listed like folders.
    bundle.write("表情包/.DS_STORE", "x");
    bundle.write("表情包/.DS_Store", "x"); // only the exact name is skipped
    ExpressionDataManager catalogue;
    // The bundle has no info.plist yet, so the generator writes one from the folder's entries.
    catalogue.p_generateExpInfoList();

    EXPECT_TRUE(log.contains("write success"));
    // The file is read back to check what the generator wrote, not what is held in memory.
    auto list = core::PropertyList::readArray(packsFolder() + "/info.plist");
    ASSERT_TRUE(list);
    std::vector<std::string> names;
    for (auto& entry : *list)
        names.push_back(*entry.find("name")->asString());
    // Escaped, 表 is %B1%ED, 动 %B6%AF and 猫 %C3%A8; "%" sorts before ".", digits and letters.
    EXPECT_EQ(names, (std::vector<std::string>{"表情", "动物", "猫", ".DS_Store", "1号", "abc"}));
}

// With a list already present, the generator writes nothing and logs nothing, so the new folder
// stays unlisted.
TEST_F(ExpressionDataManagerTest, GeneratorLeavesAnExistingListAlone) {
    writePackList({"only"});
    bundle.mkdir("表情包/other");
    ExpressionDataManager catalogue;
    catalogue.p_generateExpInfoList();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(core::PropertyList::readArray(packsFolder() + "/info.plist")->size(), 1u);
}

// The bundle has no packs folder, so the write cannot succeed and the generator logs "write
// failed".
TEST_F(ExpressionDataManagerTest, GeneratorReportsFailure) {
    ExpressionDataManager withoutFolder;
    log.clear();
    withoutFolder.p_generateExpInfoList();
    EXPECT_EQ(log.lines(), std::vector<std::string>{"write failed"});
}

TEST_F(ExpressionDataManagerTest, SharedInstanceIsOne) {
    // Two calls return the same pointer.
    EXPECT_EQ(ExpressionDataManager::sharedInstance(), ExpressionDataManager::sharedInstance());
}
