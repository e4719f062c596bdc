/*
 * Tests how a pack's info lists its sticker files, tells GIFs apart, picks a preview index, reads
 * bytes and finds its display name. Each test builds a packs folder through the fixture, writes a
 * pack list naming one folder, and makes a fresh ExpressionDataManager that reads it. The info
 * under test is that manager's first installed pack. The manager is kept in a member rather than a
 * local, so it is not destroyed when pack() returns.
 */
#include "app/ExpressionDataManager.h"
#include "platform/core/Bundle.h"
#include "tests/app/CatalogueFixture.h"

#include <gtest/gtest.h>

class LocalExpressionInfoTest : public CatalogueFixture {
protected:
    // A catalogue of one pack holding the given files.
    LocalExpressionInfo& pack(std::initializer_list<const char*> files, const char* name = "pack") {
        for (const char* file : files)
            addSticker(name, file);
        // The folder is made even when no files are given, so an empty pack still exists on disk.
        bundle.mkdir(std::string("表情包/") + name);
        writePackList({name});
        m_catalogue = std::make_unique<ExpressionDataManager>();
        // Relies on the one listed pack being installed even when its folder is empty.
        return *m_catalogue->installedExps()->front();
    }

private:
    std::unique_ptr<ExpressionDataManager> m_catalogue;
};

TEST_F(LocalExpressionInfoTest, FilesAreListedInNumericOrder) {
    auto& info = pack({"10.png", "2.gif", "1.png", "B.png", "a.png"});
    // Names with a leading number sort by value, so 10 comes after 2. The names without a number
    // follow, here B before a.
    EXPECT_EQ(info.expInfos(), (std::vector<std::string>{"1.png", "2.gif", "10.png", "B.png", "a.png"}));
    EXPECT_EQ(info.count(), 5u);
    EXPECT_EQ(info.imagePathAtIndex(2), packsFolder() + "/pack/10.png");
}

TEST_F(LocalExpressionInfoTest, GifIsToldByTheLowerCasedExtension) {
    // Only the last extension counts, so "2.gif.png" is not a GIF. "4" has no extension and is not
    // one either. Case is folded, so GIF and Gif are.
    auto& info = pack({"1.GIF", "2.gif.png", "3.gif", "4", "5.Gif"});
    std::vector<bool> kinds;
    for (int i = 0; i < 5; ++i)
        kinds.push_back(info.isGifAtIndex(i));
    EXPECT_EQ(kinds, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(LocalExpressionInfoTest, PreviewIndexIsFirstGifElseFirstFileElseMinusOne) {
    struct Case {
        std::initializer_list<const char*> files;
        int expected;
    } cases[] = {
        {{"1.png", "2.png", "3.gif", "4.gif"}, 2},
        {{"1.png", "2.jpg"}, 0},
        {{}, -1},
    };
    int n = 0;
    for (auto& c : cases) {
        // Each case gets its own folder name so that files from earlier cases do not join this
        // pack.
        auto& info = pack(c.files, ("p" + std::to_string(n++)).c_str());
        // The first call lists the folder itself.
        EXPECT_EQ(info.previewIndex(), c.expected);
    }
}

TEST_F(LocalExpressionInfoTest, PreviewIndexIsComputedOnce) {
    auto& info = pack({});
    EXPECT_EQ(info.previewIndex(), -1);
    // The sticker is added after the preview index was first asked for.
    addSticker("pack", "1.gif");
    EXPECT_EQ(info.count(), 1u); // an empty list is listed again
    // The count sees the new file, but the preview index stays at the value from the first call.
    EXPECT_EQ(info.previewIndex(), -1);
}

TEST_F(LocalExpressionInfoTest, EmptyPackAnswersNothingForAnyIndex) {
    auto& info = pack({});
    for (int index : {-1, 0, 1}) {
        EXPECT_EQ(info.imageDataAtIndex(index), std::nullopt);
        EXPECT_FALSE(info.isGifAtIndex(index));
        EXPECT_EQ(info.imagePathAtIndex(index), std::nullopt);
    }
}

TEST_F(LocalExpressionInfoTest, OutOfRangeIndexOnAFullPackAnswersNothing) {
    auto& info = pack({"1.gif"});
    EXPECT_EQ(info.imagePathAtIndex(1), std::nullopt);
    EXPECT_EQ(info.imagePathAtIndex(-1), std::nullopt);
    EXPECT_FALSE(info.isGifAtIndex(7));
}

TEST_F(LocalExpressionInfoTest, BytesAreReadFromDiskAtEveryCall) {
    auto& info = pack({"1.gif", "2.gif"});
    EXPECT_EQ(info.imageDataAtIndex(0)->view(), "bytes");
    // The same path is rewritten with other bytes, and the next call returns them with no cache
    // clearing.
    addSticker("pack", "1.gif", "changed");
    EXPECT_EQ(info.imageDataAtIndex(0)->view(), "changed");
    // An entry that cannot be read still has a path and a kind.
    bundle.mkdir("表情包/pack/2.gif.d");
    // Clearing makes the folder be listed again, so the new entry sorts in as 1.gif, 2.gif,
    // 2.gif.d and sits at index 2.
    info.clearCache();
    // A directory cannot be read as bytes, but its path and kind are still answered.
    EXPECT_EQ(info.imageDataAtIndex(2), std::nullopt);
    EXPECT_TRUE(info.imagePathAtIndex(2).has_value());
    EXPECT_FALSE(info.isGifAtIndex(2));
}

TEST_F(LocalExpressionInfoTest, DisplayNameComesFromTheStringTable) {
    bundle.write("Localizable.strings", "\"cats\" = \"猫咪\";");
    // Points resource lookup at the test bundle so the string table written above is found.
    core::Bundle::main().setResourcePath(bundle.path());
    EXPECT_EQ(pack({}, "cats").name(), "猫咪");
    // A folder with no entry in the table keeps its folder name.
    EXPECT_EQ(pack({}, "dogs").name(), "dogs");
}
