#include "platform/core/StringTable.h"

#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Settings.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

using core::StringTable;

TEST(StringTableTest, ParsesKeysValuesCommentsAndEscapes) {
    auto table = StringTable::parse(core::Data::fromString(R"(
        /* A comment
           over lines */
        "微信" = "微信";
        // a line comment
        "stick copy success" = "已复制，\"粘贴\"即可\n发送";
        bare_key = "\u8868";
    )"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->size(), 3u);
    EXPECT_EQ(*table->find("微信"), "微信");
    EXPECT_EQ(*table->find("stick copy success"), "已复制，\"粘贴\"即可\n发送");
    EXPECT_EQ(*table->find("bare_key"), "表");
    EXPECT_EQ(table->find("missing"), nullptr);
}

TEST(StringTableTest, ReadsUtf16WithByteOrderMark) {
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("\"k\" = \"v\";"))
        utf16 += {c, '\0'};
    auto table = StringTable::parse(core::Data::fromString(utf16));
    ASSERT_TRUE(table);
    EXPECT_EQ(*table->find("k"), "v");
}

// A character beyond the first plane may be written as its UTF-16 surrogate pair, one escape per
// unit; a surrogate without its partner cannot be UTF-8 and becomes U+FFFD.
TEST(StringTableTest, SurrogateEscapesMakeValidUtf8) {
    struct Case {
        const char* escaped;
        const char* expected;
    } cases[] = {
        {R"(\UD83D\UDE00)", "\U0001F600"},   {R"(\ud83d\ude00!)", "\U0001F600!"}, {R"(a\UD83Db)", "a\uFFFDb"},
        {R"(\UDE00\UD83D)", "\uFFFD\uFFFD"}, {R"(\UD83D\U0041)", "\uFFFDA"},      {R"(\UD83D)", "\uFFFD"},
        {R"(\U00E9\U4E2D)", "é中"},
    };
    for (auto& c : cases) {
        auto table =
            StringTable::parse(core::Data::fromString("\"k\" = \"" + std::string(c.escaped) + "\";"));
        ASSERT_TRUE(table) << c.escaped;
        EXPECT_EQ(*table->find("k"), c.expected) << c.escaped;
    }
}

TEST(StringTableTest, BrokenTablesAreRefused) {
    for (const char* text : {"\"a\" = \"b\"", "\"a\" \"b\";", "\"a\" = \"unterminated;", "/* open comment"})
        EXPECT_FALSE(StringTable::parse(core::Data::fromString(text))) << text;
}

TEST(StringTableTest, BundleLookupFallsBackToValueThenKey) {
    testing_support::TempDir bundle;
    bundle.write("Localizable.strings", "\"猫\" = \"小猫\";");
    auto& main = core::Bundle::main();
    auto saved = main.resourcePath();
    main.setResourcePath(bundle.path());
    EXPECT_EQ(main.localizedString("猫", ""), "小猫");
    EXPECT_EQ(main.localizedString("狗", ""), "狗");
    EXPECT_EQ(main.localizedString("狗", "default"), "default");
    main.setResourcePath(bundle / "elsewhere");
    EXPECT_EQ(main.localizedString("猫", ""), "猫");
    main.setResourcePath(saved);
}

TEST(SettingsTest, ReadsTheBundlesSettingsFile) {
    testing_support::TempDir bundle;
    core::PropertyList::writeFile(bundle / "Settings.plist", core::Value(core::Value::Dictionary{
                                                                 {"WeChatAppID", "wx0123"}, {"Number", 7}}));
    auto& main = core::Bundle::main();
    auto saved = main.resourcePath();
    main.setResourcePath(bundle.path());
    EXPECT_EQ(core::Settings::string("WeChatAppID"), "wx0123");
    EXPECT_EQ(core::Settings::string("Number"), std::nullopt);
    EXPECT_EQ(core::Settings::value("Number"), core::Value(7));
    EXPECT_EQ(core::Settings::string("Missing"), std::nullopt);
    main.setResourcePath(bundle / "none");
    EXPECT_EQ(core::Settings::string("WeChatAppID"), std::nullopt);
    main.setResourcePath(saved);
}
