#include "platform/core/FileManager.h"

#include "tests/fixtures/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>

using core::FileManager;
using testing_support::TempDir;

TEST(FileManagerTest, ListsEveryEntryButDotAndDotDot) {
    TempDir dir;
    dir.write("a.gif", "x");
    dir.write(".hidden", "x");
    dir.mkdir("sub");
    auto names = FileManager::contentsOfDirectory(dir.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "a.gif", "sub"}));
    EXPECT_TRUE(FileManager::contentsOfDirectory(dir / "missing").empty());
    EXPECT_TRUE(FileManager::contentsOfDirectory(dir / "a.gif").empty());
}

TEST(FileManagerTest, ReadFileAnswersNoneForFoldersAndMissingFiles) {
    TempDir dir;
    dir.write("f", std::string("a\0b", 3));
    EXPECT_EQ(FileManager::readFile(dir / "f")->size(), 3u);
    EXPECT_FALSE(FileManager::readFile(dir / "missing"));
    EXPECT_FALSE(FileManager::readFile(dir.path()));
    dir.write("empty", "");
    ASSERT_TRUE(FileManager::readFile(dir / "empty"));
    EXPECT_TRUE(FileManager::readFile(dir / "empty")->empty());
}

TEST(FileManagerTest, AtomicWriteReplacesWholeOrNotAtAll) {
    TempDir dir;
    auto path = dir / "file";
    ASSERT_TRUE(FileManager::writeAtomically(path, core::Data::fromString("first")));
    ASSERT_TRUE(FileManager::writeAtomically(path, core::Data::fromString("second")));
    EXPECT_EQ(FileManager::readFile(path)->view(), "second");
    // A folder in the way cannot be replaced by a file: the write fails and nothing is left over.
    dir.mkdir("folder/inner");
    EXPECT_FALSE(FileManager::writeAtomically(dir / "folder", core::Data::fromString("x")));
    EXPECT_TRUE(FileManager::isDirectory(dir / "folder/inner"));
    auto names = FileManager::contentsOfDirectory(dir.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"file", "folder"}));
}
