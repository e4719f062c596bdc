/*
 * Checks UserDefaults::standard(), whose values live in Library/Preferences/defaults.plist under
 * the directory Home points at. Changing the home directory switches which file is read: values
 * set in one home are absent in another and come back on return. A file that does not parse reads
 * as empty, is kept aside under another name with one log line, and a fresh file takes its place.
 */
#include "platform/core/UserDefaults.h"

#include "platform/core/FileManager.h"
#include "platform/core/Home.h"
#include "tests/fixtures/LogCapture.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

using core::UserDefaults;

TEST(UserDefaultsTest, ValuesPersistInTheHomeDirectory) {
    testing_support::TempDir first, second;
    auto& defaults = UserDefaults::standard();
    core::Home::setDirectory(first.path());
    defaults.setBool("isUserGuideShown", true);
    defaults.setInteger("showedAlert", 3);
    EXPECT_TRUE(defaults.boolForKey("isUserGuideShown"));

    // Another home has its own defaults; coming back reads the first one from disk.
    core::Home::setDirectory(second.path());
    EXPECT_FALSE(defaults.boolForKey("isUserGuideShown"));
    // Keys missing from this home read as false and 0.
    EXPECT_EQ(defaults.integerForKey("showedAlert"), 0);
    core::Home::setDirectory(first.path());
    EXPECT_TRUE(defaults.boolForKey("isUserGuideShown"));
    EXPECT_EQ(defaults.integerForKey("showedAlert"), 3);

    defaults.removeObject("showedAlert");
    // After removal, objectForKey finds nothing for the key.
    EXPECT_FALSE(defaults.objectForKey("showedAlert"));
}

TEST(UserDefaultsTest, BrokenFileReadsAsEmptyIsKeptAsideAndIsReplaced) {
    testing_support::TempDir home;
    testing_support::LogCapture log;
    home.write("Library/Preferences/defaults.plist", "garbage");
    core::Home::setDirectory(home.path());
    auto& defaults = UserDefaults::standard();
    EXPECT_FALSE(defaults.objectForKey("isUserGuideShown"));
    defaults.setBool("isUserGuideShown", true);
    // Leaving this home and coming back makes the next read come from disk. The true read back
    // afterwards shows the new value was saved to the replacement file.
    core::Home::setDirectory("/nonexistent-elsewhere");
    defaults.objectForKey("x");
    core::Home::setDirectory(home.path());
    EXPECT_TRUE(defaults.boolForKey("isUserGuideShown"));

    // The damaged bytes survive beside the new file, for whoever wants to recover them.
    auto kept = core::FileManager::readFile(home.path() + "/Library/Preferences/defaults.broken.plist");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->view(), "garbage");
    std::string folder = home.path() + "/Library/Preferences/";
    EXPECT_EQ(log.lines(), std::vector<std::string>{"user defaults: " + folder +
                                                    "defaults.plist does not read; it is kept as " + folder +
                                                    "defaults.broken.plist and a fresh one is started"});
}
