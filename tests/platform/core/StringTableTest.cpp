#include "platform/core/StringTable.h"

#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Settings.h"
#include "tests/fixtures/LogCapture.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>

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
    // Three entries: the comments produce none.
    EXPECT_EQ(table->size(), 3u);
    EXPECT_EQ(*table->find("微信"), "微信");
    EXPECT_EQ(*table->find("stick copy success"), "已复制，\"粘贴\"即可\n发送");
    EXPECT_EQ(*table->find("bare_key"), "表");
    EXPECT_EQ(table->find("missing"), nullptr);
}

TEST(StringTableTest, ReadsUtf16WithByteOrderMark) {
    // FF FE marks UTF-16 little-endian, so each ASCII character below is followed by a zero byte.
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
    // Each escape becomes the value of key k. The cases cover a reversed pair, a high surrogate
    // followed by a plain unit (the U+FFFD is kept and the A after it survives), a lone high
    // surrogate at the end, and lowercase hex.
    for (auto& c : cases) {
        auto table =
            StringTable::parse(core::Data::fromString("\"k\" = \"" + std::string(c.escaped) + "\";"));
        ASSERT_TRUE(table) << c.escaped;
        EXPECT_EQ(*table->find("k"), c.expected) << c.escaped;
    }
}

// A broken entry costs only itself: reading goes on at the next line, and the table names the line
// where the first broken entry begins.
TEST(StringTableTest, BrokenEntriesCostOnlyThemselves) {
    struct Case {
        const char* text;
        std::map<std::string, std::string, std::less<>> entries;
        std::optional<std::size_t> brokenLine;
    } cases[] = {
        {"\"a\" = \"1\";\n\"b\" = \"2\";", {{"a", "1"}, {"b", "2"}}, std::nullopt},
        {"\"a\" = \"1\";\n\"b\" = \"no semicolon\"\n\"c\" = \"3\";", {{"a", "1"}, {"c", "3"}}, 2},
        {"\"a\" \"1\";\n\"b\" = \"2\";", {{"b", "2"}}, 1},
        {"\"a\" = \"unterminated;\n\"b\" = \"2\";\n\"c\" = \"3\";", {{"b", "2"}, {"c", "3"}}, 1},
        {"\"a\" = \"1\";\n= = ;\n\"b\" = \"2\";\n!!\n", {{"a", "1"}, {"b", "2"}}, 2},
        {"\"a\" = \"1\";\n\n/* open comment\n\"b\" = \"2\";", {{"a", "1"}}, 3},
        {"\"a\" = \"b\"", {}, 1},
    };
    for (auto& c : cases) {
        auto table = StringTable::parse(core::Data::fromString(c.text));
        ASSERT_TRUE(table) << c.text;
        EXPECT_EQ(table->entries(), c.entries) << c.text;
        EXPECT_EQ(table->firstBrokenLine(), c.brokenLine) << c.text;
    }
}

// The main bundle moved to a temporary folder for the test, and back afterwards.
class BundleStringsTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so saved already holds the previous path when
    // the bundle is moved.
    BundleStringsTest() { core::Bundle::main().setResourcePath(bundle.path()); }
    ~BundleStringsTest() override { core::Bundle::main().setResourcePath(saved); }

    testing_support::TempDir bundle;
    std::string saved = core::Bundle::main().resourcePath();
    testing_support::LogCapture log;
};

TEST_F(BundleStringsTest, LookupFallsBackToValueThenKey) {
    bundle.write("Localizable.strings", "\"猫\" = \"小猫\";");
    auto& main = core::Bundle::main();
    EXPECT_EQ(main.localizedString("猫", ""), "小猫");
    // An empty default falls back to the key; a non-empty default takes the place of a missing
    // value.
    EXPECT_EQ(main.localizedString("狗", ""), "狗");
    EXPECT_EQ(main.localizedString("狗", "default"), "default");
    // A folder without Localizable.strings, so the key itself comes back.
    main.setResourcePath(bundle / "elsewhere");
    EXPECT_EQ(main.localizedString("猫", ""), "猫");
}

// Loading says once which file is broken and where; the good entries serve every lookup.
TEST_F(BundleStringsTest, ABrokenFileIsNamedOnceWithItsFirstBrokenLine) {
    std::string path =
        bundle.write("Localizable.strings", "\"猫\" = \"小猫\";\n\"x\" = ;\n\"狗\" = \"小狗\";\n\"y\"");
    auto& main = core::Bundle::main();
    EXPECT_EQ(main.localizedString("猫", ""), "小猫");
    EXPECT_EQ(main.localizedString("狗", ""), "小狗");
    EXPECT_EQ(main.localizedString("x", ""), "x");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"strings: " + path +
                                                    " line 2 does not read; every entry that reads is used"});
}

TEST(SettingsTest, ReadsTheBundlesSettingsFile) {
    testing_support::TempDir bundle;
    core::PropertyList::writeFile(bundle / "Settings.plist", core::Value(core::Value::Dictionary{
                                                                 {"WeChatAppID", "wx0123"}, {"Number", 7}}));
    auto& main = core::Bundle::main();
    auto saved = main.resourcePath();
    main.setResourcePath(bundle.path());
    EXPECT_EQ(core::Settings::string("WeChatAppID"), "wx0123");
    // Number holds an integer, so string() gives nothing while value() still returns it.
    EXPECT_EQ(core::Settings::string("Number"), std::nullopt);
    EXPECT_EQ(core::Settings::value("Number"), core::Value(7));
    EXPECT_EQ(core::Settings::string("Missing"), std::nullopt);
    // No reload is called here: pointing the bundle at a folder without the file is enough for the
    // key to disappear.
    main.setResourcePath(bundle / "none");
    EXPECT_EQ(core::Settings::string("WeChatAppID"), std::nullopt);
    main.setResourcePath(saved);
}
