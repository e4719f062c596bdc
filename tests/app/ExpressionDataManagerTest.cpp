#include "app/ExpressionDataManager.h"

#include "platform/core/FileManager.h"
#include "tests/app/CatalogueFixture.h"
#include "tests/fixtures/BinaryPlist.h"

#include <gtest/gtest.h>

using core::Value;

class ExpressionDataManagerTest : public CatalogueFixture {};

TEST_F(ExpressionDataManagerTest, PacksFollowTheListOrderWhateverIsOnDisk) {
    addSticker("b", "1.png");
    addSticker("c", "1.png");
    addSticker("a", "1.png");
    writePackList({"c", "a", "b"});

    ExpressionDataManager catalogue;
    ASSERT_EQ(catalogue.expFolderPath(), packsFolder());
    auto& packs = *catalogue.installedExps();
    ASSERT_EQ(packs.size(), 3u);
    const char* expected[] = {"c", "a", "b"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(packs[i]->folderName(), expected[i]);
        EXPECT_EQ(packs[i]->index(), i);
        EXPECT_EQ(packs[i]->folderPath(), packsFolder() + "/" + expected[i]);
    }
}

TEST_F(ExpressionDataManagerTest, ListedPackWithoutFolderStillHasARecord) {
    writePackList({"gone"});
    ExpressionDataManager catalogue;
    ASSERT_EQ(catalogue.installedExps()->size(), 1u);
    auto& pack = *catalogue.installedExps()->front();
    EXPECT_EQ(pack.count(), 0u);
    EXPECT_EQ(pack.previewIndex(), -1);
}

TEST_F(ExpressionDataManagerTest, MalformedPackListsGiveNoPacksOrSkipBadElements) {
    struct Case {
        const char* name;
        Value list;
        std::vector<std::string> packs;
    } cases[] = {
        {"dictionary root", Value(Value::Dictionary{{"name", "a"}}), {}},
        {"bad elements",
         Value(Value::Array{"a", Value::Dictionary{{"name", 3}}, Value::Dictionary{{"other", "a"}},
                            Value::Dictionary{{"name", "ok"}}}),
         {"ok"}},
        {"unsafe names",
         Value(Value::Array{Value::Dictionary{{"name", "../escape"}}, Value::Dictionary{{"name", ".."}},
                            Value::Dictionary{{"name", "a/b"}}, Value::Dictionary{{"name", ""}},
                            Value::Dictionary{{"name", "猫"}}}),
         {"猫"}},
    };
    for (auto& c : cases) {
        bundle.mkdir("表情包");
        core::PropertyList::writeFile(bundle / "表情包/info.plist", c.list);
        ExpressionDataManager catalogue;
        std::vector<std::string> names;
        for (auto& pack : *catalogue.installedExps())
            names.push_back(pack->folderName());
        EXPECT_EQ(names, c.packs) << c.name;
    }
    // The element's position in the list stays its index.
    ExpressionDataManager catalogue;
    EXPECT_EQ(catalogue.installedExps()->front()->index(), 4);

    bundle.write("表情包/info.plist", "not a property list");
    EXPECT_TRUE(ExpressionDataManager().installedExps()->empty());
    // A damaged binary list (a key with a NUL, on which libplist aborts) gives no packs either.
    testing_support::BinaryPlist damaged;
    std::size_t dict =
        damaged.dictionary({damaged.utf16({u'n', u'a', u'm', u'e', 0})}, {damaged.ascii("cat")});
    bundle.write("表情包/info.plist", damaged.build(damaged.array({dict})));
    EXPECT_TRUE(ExpressionDataManager().installedExps()->empty());
}

TEST_F(ExpressionDataManagerTest, NoPacksFolderMeansNoPacksAndNoRecents) {
    writeRecentFile(Value(Value::Array{"a/1.png"}));
    ExpressionDataManager catalogue;
    EXPECT_EQ(catalogue.expFolderPath(), std::nullopt);
    EXPECT_TRUE(catalogue.installedExps()->empty());
    EXPECT_TRUE(catalogue.recentExps()->empty());
}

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
    bundle.write("表情包/.DS_STORE", "x");
    bundle.write("表情包/.DS_Store", "x"); // only the exact name is skipped
    ExpressionDataManager catalogue;
    catalogue.p_generateExpInfoList();

    EXPECT_TRUE(log.contains("write success"));
    auto list = core::PropertyList::readArray(packsFolder() + "/info.plist");
    ASSERT_TRUE(list);
    std::vector<std::string> names;
    for (auto& entry : *list)
        names.push_back(*entry.find("name")->asString());
    // Escaped, 表 is %B1%ED, 动 %B6%AF and 猫 %C3%A8; "%" sorts before ".", digits and letters.
    EXPECT_EQ(names, (std::vector<std::string>{"表情", "动物", "猫", ".DS_Store", "1号", "abc"}));
}

TEST_F(ExpressionDataManagerTest, GeneratorLeavesAnExistingListAlone) {
    writePackList({"only"});
    bundle.mkdir("表情包/other");
    ExpressionDataManager catalogue;
    catalogue.p_generateExpInfoList();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(core::PropertyList::readArray(packsFolder() + "/info.plist")->size(), 1u);
}

TEST_F(ExpressionDataManagerTest, GeneratorReportsFailure) {
    ExpressionDataManager withoutFolder;
    withoutFolder.p_generateExpInfoList();
    EXPECT_EQ(log.lines(), std::vector<std::string>{"write failed"});
}

TEST_F(ExpressionDataManagerTest, SharedInstanceIsOne) {
    EXPECT_EQ(ExpressionDataManager::sharedInstance(), ExpressionDataManager::sharedInstance());
}
