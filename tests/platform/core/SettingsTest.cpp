/*
 * Checks that core::Settings reads the bundle's Settings.plist by type. The fixture writes the
 * settings into a temporary bundle. Settings::boolean answers only for values stored as booleans.
 * The shipped plist must hold each key in its expected pattern, with both chat-installed flags
 * stored as false booleans. A missing or unreadable file is logged once, naming only its path.
 */
#include "platform/core/Settings.h"

#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "tests/fixtures/TestEnvironment.h"
#include "tests/fixtures/WriteSettings.h"

#include <gtest/gtest.h>
#include <regex>

using SettingsBooleanTest = testing_support::TestEnvironment;

TEST_F(SettingsBooleanTest, OnlyABooleanReadsAsOne) {
    // The string "1" and the integer 1 are there to show that values which look true are still not
    // booleans.
    testing_support::writeSettings(bundle, {{"On", true}, {"Off", false}, {"Text", "1"}, {"Number", 1}});
    EXPECT_EQ(core::Settings::boolean("On"), true);
    EXPECT_EQ(core::Settings::boolean("Off"), false);
    EXPECT_EQ(core::Settings::boolean("Text"), std::nullopt);
    EXPECT_EQ(core::Settings::boolean("Number"), std::nullopt);
    EXPECT_EQ(core::Settings::boolean("Missing"), std::nullopt);
}

TEST(ShippedSettings, HoldEveryKeyInItsForm) {
    auto settings =
        core::PropertyList::readDictionary(std::string(STICKERS_RESOURCES_DIR) + "/Settings.plist");
    // ASSERT rather than EXPECT, because without a dictionary there is nothing to match the keys
    // against.
    ASSERT_TRUE(settings);
    core::Value all(*settings);
    // Gives the key's string value, or "<missing>" when the key is absent or holds something other
    // than a string.
    auto text = [&](const char* key) {
        auto* value = all.find(key);
        return value && value->asString() ? *value->asString() : std::string("<missing>");
    };
    struct Case {
        const char* key;
        const char* form;
    };
    const Case cases[] = {
        {"AppStoreHost", R"([a-z0-9]+(\.[a-z0-9]+)+)"},
        {"AppStoreID", R"([1-9][0-9]{9})"},
        {"StatisticsAppKey", R"([0-9a-f]{24})"},
        {"StatisticsChannelID", "Kavari"},
        {"ScriptPatchAppKey", R"([0-9a-f]{16})"},
        {"QQAppID", R"([0-9]{10})"},
        {"QQAppKey", R"([A-Za-z0-9]{16})"},
        {"WeChatAppID", R"(wx[0-9a-f]{16})"},
        {"WeChatAppSecret", R"([0-9a-f]{32})"},
        {"AdUnitID", R"(.+)"},
        {"AdTestDeviceID", R"(.+)"},
    };
    // regex_match needs the whole value to fit the pattern, not just a part of it. The key is
    // streamed so that a failure names it.
    for (auto& c : cases)
        EXPECT_TRUE(std::regex_match(text(c.key), std::regex(c.form))) << c.key;
    // No chat app can take a message on a machine as shipped.
    for (const char* key : {"WeChatInstalled", "QQInstalled"}) {
        auto* value = all.find(key);
        ASSERT_TRUE(value) << key;
        EXPECT_EQ(value->asBool(), false) << key;
        // Checking the type as well makes sure the key is stored as a boolean and does not merely
        // read as false.
        EXPECT_EQ(value->type(), core::Value::Type::Bool) << key;
    }
}

// Without its settings the app runs with every service off: it says so once, naming the file and
// nothing that is in it.
TEST_F(SettingsBooleanTest, AMissingOrBrokenFileIsNamedOnce) {
    struct Case {
        const char* name;
        std::optional<std::string> contents;
        std::string problem;
    } cases[] = {
        {"missing", std::nullopt, "is missing"},
        {"broken", "<plist><dict><key>WeChatAppSecret</key><string>0123456789abcdef",
         "does not read as a dictionary"},
        {"not a dictionary", "<plist><array><string>0123456789abcdef</string></array></plist>",
         "does not read as a dictionary"},
    };
    // Each case points the main bundle at a fresh temporary folder, with or without a
    // Settings.plist, and reloads.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir other;
        if (c.contents)
            other.write("Settings.plist", *c.contents);
        core::Bundle::main().setResourcePath(other.path());
        core::Settings::reload();
        // The log is cleared after the first reload. The single expected line must therefore cover
        // two lookups and a second reload together, which shows the problem is reported only once.
        log.clear();
        EXPECT_EQ(core::Settings::string("WeChatAppSecret"), std::nullopt);
        EXPECT_EQ(core::Settings::string("StatisticsServer"), std::nullopt);
        core::Settings::reload();
        EXPECT_EQ(core::Settings::string("WeChatAppSecret"), std::nullopt);
        EXPECT_EQ(log.lines(), std::vector<std::string>{"settings: " + other.path() + "/Settings.plist " +
                                                        c.problem + "; every service stays off"});
    }
    // Restores the fixture's bundle so later tests read its settings again.
    core::Bundle::main().setResourcePath(bundle.path());
}
