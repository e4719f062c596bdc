#include "platform/core/FileManager.h"

#include "tests/fixtures/TempDir.h"

#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A FIFO would block the reader until some writer came along; a device never ends. Neither is a
// file to read.
TEST(FileManagerTest, ReadFileRefusesWhatIsNotARegularFileWithoutBlocking) {
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(FileManager::readFile(dir / "fifo"));
    EXPECT_FALSE(FileManager::readFile("/dev/zero"));
}

// A writer killed between making its temporary and renaming it leaves the temporary behind; the
// next write of the same file removes such leftovers, and only those.
TEST(FileManagerTest, AtomicWriteRemovesTemporariesLeftByKilledWriters) {
    TempDir dir;
    dir.write(".recent.plist.Ab3xYz", "abandoned");
    dir.write(".recent.plist.Qw12Er", "abandoned too");
    const std::vector<std::string> others = {"recent.plist.Ab3xYz", ".recent.plist.Ab3xY",
                                             ".recent.plist.Ab3x-z", ".other.plist.Ab3xYz",
                                             ".recent.plist.Ab3xYz7"};
    for (auto& name : others)
        dir.write(name, "not a temporary of recent.plist");
    // A writer at work holds a lock on its temporary.
    auto live = dir.write(".recent.plist.L1veW0", "in progress");
    int fd = open(live.c_str(), O_RDONLY);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);

    ASSERT_TRUE(FileManager::writeAtomically(dir / "recent.plist", core::Data::fromString("list")));
    close(fd);
    auto names = FileManager::contentsOfDirectory(dir.path());
    std::sort(names.begin(), names.end());
    auto expected = others;
    expected.push_back(".recent.plist.L1veW0");
    expected.push_back("recent.plist");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(FileManager::readFile(dir / "recent.plist")->view(), "list");
}
