/*
 * Checks how StickerFile refuses files it will not load and how it takes its size limit from the
 * settings. Each test writes the bundle's settings through writeSettings and reads through
 * StickerFile's static functions, so the fixture's destructor reloads the settings to keep a limit
 * written here out of later tests. The refusal test reads each bad path several times and compares
 * the whole log, so a refusal must be noted once per path however often the path is read.
 */
#include "app/StickerFile.h"

#include "tests/fixtures/TestEnvironment.h"
#include "tests/fixtures/WriteSettings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

class StickerFileTest : public testing_support::TestEnvironment {
protected:
    ~StickerFileTest() override { core::Settings::reload(); }

    // ftruncate sets the file's size without writing its contents, so a file over the limit is
    // made cheaply; EXPECT rather than ASSERT is used because gtest's ASSERT macros only work in
    // functions returning void.
    std::string sparse(const std::string& name, off_t size) {
        std::string path = bundle / name;
        int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(ftruncate(fd, size), 0);
        close(fd);
        return path;
    }
};

// A refused file is named with why once, however often it is read.
TEST_F(StickerFileTest, ARefusedFileIsNamedOnceWithWhy) {
    testing_support::writeSettings(bundle, {{"StickerFileLimit", 1000}});
    std::string fifo = bundle / "pipe.gif";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string folder = bundle.mkdir("folder.png");
    std::string dangling = bundle / "dangling.gif";
    ASSERT_EQ(symlink((bundle / "nowhere").c_str(), dangling.c_str()), 0);
    struct Case {
        std::string path;
        std::string line;
    } cases[] = {
        {sparse("big.gif", 1001),
         "stickers: " + bundle / "big.gif" + " is larger than the sticker limit of 1000 bytes; left out"},
        {fifo, "stickers: " + fifo + " is not a regular file; left out"},
        {folder, "stickers: " + folder + " is not a regular file; left out"},
        {dangling, "stickers: " + dangling + " cannot be opened; left out"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Clearing the log per case lets each case's single expected line be compared on its own.
        log.clear();
        for (int attempt = 0; attempt < 3; ++attempt)
            EXPECT_FALSE(StickerFile::read(c.path));
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
    }

    // At the limit is within it, and says nothing.
    log.clear();
    // With the limit set to 1000 above, a 1000-byte file is at the limit, not over it, so it is
    // read whole and logs nothing.
    auto fits = StickerFile::read(sparse("fits.gif", 1000));
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->size(), 1000u);
    // The repeated broken.png note adds no second line, and the bool picks the GIF wording, as the
    // expected log shows.
    StickerFile::noteUndecodable(bundle / "broken.png", false);
    StickerFile::noteUndecodable(bundle / "broken.png", false);
    StickerFile::noteUndecodable(bundle / "broken.gif", true);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "stickers: " + bundle / "broken.png" + " does not decode as an image; left out",
                  "stickers: " + bundle / "broken.gif" + " does not decode as a GIF; left out"}));
}

TEST_F(StickerFileTest, TheLimitIsTheSettingWhenItIsAPositiveWholeNumber) {
    struct Case {
        const char* name;
        core::Value::Dictionary settings;
        std::size_t limit;
    } cases[] = {
        {"absent", {}, StickerFile::defaultSizeLimit},
        {"set", {{"StickerFileLimit", 4096}}, 4096},
        {"zero", {{"StickerFileLimit", 0}}, StickerFile::defaultSizeLimit},
        {"negative", {{"StickerFileLimit", -1}}, StickerFile::defaultSizeLimit},
        {"text", {{"StickerFileLimit", "4096"}}, StickerFile::defaultSizeLimit},
    };
    // Each case rewrites the settings, so nothing carries over; only the positive whole number is
    // used, and zero, -1 and the text "4096" fall back to the default.
    for (auto& c : cases) {
        testing_support::writeSettings(bundle, c.settings);
        EXPECT_EQ(StickerFile::sizeLimit(), c.limit) << c.name;
    }
    // 16 << 20 is 16,777,216 bytes, 16 MiB.
    EXPECT_EQ(StickerFile::defaultSizeLimit, std::size_t{16} << 20);
}
