/*
 * Tests the catalogue's recent-stickers list and its file at Documents/recent.plist. Each
 * recording moves a sticker to the front without duplicates, trims the list toward 50 entries, and
 * rewrites the file. Loading keeps only existing stickers named relative to the packs folder, and
 * sets aside a file it cannot read. Each test first writes pack "p" and its sticker files, then
 * builds a catalogue, so that loading sees them.
 */
#include "app/ExpressionDataManager.h"
#include "platform/core/FileManager.h"
#include "tests/app/CatalogueFixture.h"
#include "testsupport/BinaryPlist.h"

#include <gtest/gtest.h>

using core::Value;

class RecentListTest : public CatalogueFixture {
protected:
    // One pack, "p"; catalogueWith() adds its stickers.
    RecentListTest() { writePackList({"p"}); }

    // A catalogue whose pack "p" holds stickers 0.gif ... (n-1).gif.
    std::unique_ptr<ExpressionDataManager> catalogueWith(int stickers) {
        for (int i = 0; i < stickers; ++i)
            addSticker("p", std::to_string(i) + ".gif");
        // Built only after the files exist, since loading drops stickers that are missing.
        return std::make_unique<ExpressionDataManager>();
    }
    // path() is the absolute file handed to a recording; entry() is the relative form the list and
    // the file store.
    std::string path(int sticker) const { return packsFolder() + "/p/" + std::to_string(sticker) + ".gif"; }
    static std::string entry(int sticker) { return "p/" + std::to_string(sticker) + ".gif"; }

    // Records stickers 0 ... n-1, so sticker n-1 is newest.
    void fill(ExpressionDataManager& catalogue, int n) {
        for (int i = 0; i < n; ++i)
            catalogue.submitRecentExpression(path(i));
    }

    // Turns the in-memory list into the shape recentFile() returns, so the two can be compared
    // directly.
    static Value::Array asValues(const std::vector<std::string>& list) { return {list.begin(), list.end()}; }
};

TEST_F(RecentListTest, RecordingPutsTheStickerFirstWithoutDuplicates) {
    auto catalogue = catalogueWith(3);
    // After 0, 1, 2 the list reads 2, 1, 0. Recording 0 again moves it to the front: 0, 2, 1.
    fill(*catalogue, 3);
    catalogue->submitRecentExpression(path(0));
    EXPECT_EQ(*catalogue->recentExps(), (std::vector<std::string>{entry(0), entry(2), entry(1)}));
    EXPECT_EQ(recentFile(), asValues(*catalogue->recentExps()));
}

TEST_F(RecentListTest, FullListDropsTheOldestForANewStickerOnly) {
    auto catalogue = catalogueWith(51);
    // 50 recordings give 49 down to 0. Sticker 50 is new, so 0 drops off the end.
    fill(*catalogue, 50);
    catalogue->submitRecentExpression(path(50));
    auto& recent = *catalogue->recentExps();
    ASSERT_EQ(recent.size(), 50u);
    EXPECT_EQ(recent.front(), entry(50));
    EXPECT_EQ(recent.back(), entry(1)); // 0 was the oldest

    // 25 is already listed, so it only moves to the front and the size stays 50.
    catalogue->submitRecentExpression(path(25));
    ASSERT_EQ(recent.size(), 50u);
    EXPECT_EQ(recent.front(), entry(25));
    EXPECT_EQ(recent.back(), entry(1)); // nothing else removed
    EXPECT_EQ(recentFile().size(), 50u);
}

TEST_F(RecentListTest, LongerFileLoadsWholeAndShrinksOneEntryPerRecording) {
    auto catalogue = catalogueWith(60);
    Value::Array list;
    for (int i = 0; i < 55; ++i)
        list.push_back(entry(i));
    writeRecentFile(Value(list));
    ExpressionDataManager reloaded;
    EXPECT_EQ(reloaded.recentExps()->size(), 55u);
    // Recording 59 makes 56 entries and one is cut, leaving 55. Recording 59 again moves it
    // instead of adding it, and one more is cut, leaving 54. An over-long file therefore shrinks
    // by one per recording.
    reloaded.submitRecentExpression(path(59));
    EXPECT_EQ(reloaded.recentExps()->size(), 55u); // 56, cut back once
    reloaded.submitRecentExpression(path(59));
    EXPECT_EQ(reloaded.recentExps()->size(), 54u);
}

TEST_F(RecentListTest, EveryRecordingRewritesTheFile) {
    auto catalogue = catalogueWith(1);
    catalogue->submitRecentExpression(path(0));
    // With the file deleted, a recording that leaves the list unchanged still writes it again.
    core::FileManager::removeItem(home / "Documents/recent.plist");
    catalogue->submitRecentExpression(path(0));
    EXPECT_EQ(recentFile(), Value::Array{entry(0)});
}

TEST_F(RecentListTest, EntryIsThePartAfterTheLastPacksFolderMarker) {
    auto catalogue = catalogueWith(0);
    // Only the part after the last marker folder is kept. A path with no marker is stored whole,
    // and it goes first as the newer one.
    catalogue->submitRecentExpression("/x/表情包/old/表情包/p/1.gif");
    catalogue->submitRecentExpression("/elsewhere/1.gif");
    EXPECT_EQ(*catalogue->recentExps(), (std::vector<std::string>{"/elsewhere/1.gif", "p/1.gif"}));
}

TEST_F(RecentListTest, LoadingKeepsOnlyExistingStickersInsideThePacksFolder) {
    auto catalogue = catalogueWith(2);
    bundle.write("outside.gif", "x"); // exists, but outside the packs folder
    // Of these eight, only the two copies of entry(1) and entry(0) survive. A missing sticker, a
    // non-string value, a path leaving the folder, and both absolute paths are all dropped.
    writeRecentFile(Value(Value::Array{entry(1), "gone/1.gif", 42, "../outside.gif", "/elsewhere/1.gif",
                                       packsFolder() + "/p/0.gif", entry(1), entry(0)}));
    ExpressionDataManager reloaded;
    // File order kept, duplicates kept, nothing cut.
    EXPECT_EQ(*reloaded.recentExps(), (std::vector<std::string>{entry(1), entry(1), entry(0)}));
    // The file still holds the dropped entries until the next recording.
    EXPECT_EQ(recentFile().size(), 8u);
    // A recording removes only copies of itself; the file's other duplicates stay.
    reloaded.submitRecentExpression(path(0));
    // Recording 0 removes the file's copy of 0 and puts it first. The dropped entries vanish
    // because the file is written from the filtered list.
    EXPECT_EQ(recentFile(), (Value::Array{entry(0), entry(1), entry(1)}));
}

// A file that does not read is set aside, bytes and all, with one line; the list starts empty and
// the first recording writes a fresh file.
TEST_F(RecentListTest, BrokenFileIsSetAsideAndTheFirstRecordingStartsAfresh) {
    // [{"a\0": 1}] with its key in UTF-16: libplist aborts on reading such a key.
    testing_support::BinaryPlist nulKey;
    // The dictionary is built field by field, since the damage cannot be written as text.
    std::size_t dict = nulKey.dictionary({nulKey.utf16({u'a', 0})}, {nulKey.integer(1)});
    std::string damaged(nulKey.build(nulKey.array({dict})).view());
    std::string file = home / "Documents/recent.plist";
    std::string aside = home / "Documents/recent.broken.plist";
    // Three failures: bytes that are no plist, a plist whose root is a dictionary rather than a
    // list, and the damaged binary.
    for (const std::string& contents :
         {std::string("garbage"), std::string("<?xml version=\"1.0\"?><plist><dict/></plist>"), damaged}) {
        home.write("Documents/recent.plist", contents);
        log.clear();
        auto catalogue = catalogueWith(1);
        EXPECT_TRUE(catalogue->recentExps()->empty()) << contents;
        auto kept = core::FileManager::readFile(aside);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->view(), contents);
        catalogue->submitRecentExpression(path(0));
        EXPECT_EQ(recentFile(), Value::Array{entry(0)});
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{"recent list: " + file + " does not read; it is kept as " + aside +
                                           " and a fresh one is started"});
        // The set-aside copy is removed, so the next round's check reads only that round's bytes.
        core::FileManager::removeItem(aside);
    }
}

TEST_F(RecentListTest, UnwritableFileKeepsTheRecordingInMemoryAndSaysSoOnce) {
    auto catalogue = catalogueWith(2);
    // A non-empty folder in the file's place makes every write fail.
    home.mkdir("Documents/recent.plist/blocked");
    catalogue->submitRecentExpression(path(1));
    catalogue->submitRecentExpression(path(0));
    EXPECT_EQ(*catalogue->recentExps(), (std::vector<std::string>{entry(0), entry(1)}));
    ASSERT_EQ(log.lines().size(), 1u);
    // rfind(..., 0) == 0 is a prefix check. The failure reason follows in parentheses and is not
    // compared, and the second failed write adds no line.
    EXPECT_EQ(log.lines()[0].rfind("recent list: cannot write " + home / "Documents/recent.plist" + " (", 0),
              0u)
        << log.lines()[0];
}

TEST_F(RecentListTest, PathAtIndexIsAbsoluteAndNoneOutsideTheList) {
    auto catalogue = catalogueWith(2);
    fill(*catalogue, 2);
    // Index 0 is the newest, sticker 1, and is given as an absolute path.
    EXPECT_EQ(catalogue->recentPathAtIndex(0), path(1));
    EXPECT_EQ(catalogue->recentPathAtIndex(1), path(0));
    // Both past the end and negative indexes give no path rather than failing.
    EXPECT_EQ(catalogue->recentPathAtIndex(2), std::nullopt);
    EXPECT_EQ(catalogue->recentPathAtIndex(-1), std::nullopt);
}

TEST_F(RecentListTest, HoldersOfTheListSeeRecordingsAtOnce) {
    auto catalogue = catalogueWith(1);
    std::shared_ptr<const std::vector<std::string>> held = catalogue->recentExps();
    // The list is changed in place, not replaced, so a pointer taken before the recording sees the
    // new entry.
    catalogue->submitRecentExpression(path(0));
    EXPECT_EQ(held->size(), 1u);
}
