#include "platform/core/FileManager.h"

#include "tests/fixtures/TempDir.h"
#include "testsupport/ResidentPeak.h"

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

// What a reader with a limit gets, and why it gets nothing.
TEST(FileManagerTest, ReadTakesRegularFilesUpToTheLimitAndSaysWhyItRefusesTheRest) {
    using Failure = FileManager::ReadFailure;
    TempDir dir;
    dir.write("ten", "0123456789");
    dir.write("empty", "");
    dir.mkdir("folder");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink((dir / "nowhere").c_str(), (dir / "dangling").c_str()), 0);
    struct Case {
        const char* name;
        std::size_t limit;
        Failure failure;
    } cases[] = {
        {"ten", 11, Failure::None},         {"ten", 10, Failure::None},
        {"ten", 9, Failure::OverLimit},     {"empty", 0, Failure::None},
        {"folder", 100, Failure::NotAFile}, {"fifo", 100, Failure::NotAFile},
        {"missing", 100, Failure::Missing}, {"dangling", 100, Failure::Missing},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " within " + std::to_string(c.limit));
        auto read = FileManager::read(dir / c.name, c.limit);
        EXPECT_EQ(read.failure, c.failure);
        EXPECT_EQ(read.data.has_value(), c.failure == Failure::None);
    }
    EXPECT_EQ(FileManager::read(dir / "ten", 10).data->view(), "0123456789");
}

// The size is looked at before anything is read: a 2 GiB file with nothing on disk costs nothing.
TEST(FileManagerTest, AFileOverTheLimitIsRefusedBeforeAnythingIsAllocated) {
    TempDir dir;
    std::string path = dir / "huge.gif";
    int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t{2} << 30), 0);
    close(fd);
    testing_support::ResidentPeak peak;
    for (std::size_t limit : {std::size_t{16} << 20, FileManager::defaultReadLimit}) {
        EXPECT_EQ(FileManager::read(path, limit).failure, FileManager::ReadFailure::OverLimit);
        EXPECT_FALSE(FileManager::readFile(path, limit));
    }
    EXPECT_FALSE(FileManager::readFile(path));
    auto growth = peak.growthBytes();
    if (!growth)
        GTEST_SKIP() << "the kernel does not report peak memory";
    EXPECT_LT(*growth, std::size_t{4} << 20);
}

// A file that grows while it is read (here one whose size the kernel reports as 0) is read up to
// the limit and no further.
TEST(FileManagerTest, AFileThatGrowsPastTheLimitWhileReadIsRefused) {
    struct stat st {};
    ASSERT_EQ(stat("/proc/self/status", &st), 0);
    ASSERT_EQ(st.st_size, 0);
    EXPECT_EQ(FileManager::read("/proc/self/status", 64).failure, FileManager::ReadFailure::OverLimit);
    auto whole = FileManager::read("/proc/self/status", 1 << 20);
    ASSERT_TRUE(whole.data);
    EXPECT_NE(whole.data->view().find("VmHWM"), std::string_view::npos);
}
