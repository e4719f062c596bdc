/*
 * Checks core::Strings' helpers case by case. They cover comparison that orders digit runs by
 * value, integer parsing with clamping, splitting on a multi-byte separator, and percent escaping
 * in a named encoding. They also cover percent decoding with a choice for malformed escapes,
 * lowercasing, UTF-8 validation and encoding of a single code point.
 */
#include "platform/core/Strings.h"

#include <gtest/gtest.h>

using core::Strings;

TEST(StringsTest, NumericComparisonComparesDigitRunsByValue) {
    struct {
        const char *a, *b;
        int expected;
    } cases[] = {
        {"2.gif", "10.gif", -1}, {"10.png", "2.gif", 1},
        {"1.png", "1.png", 0},   {"a2", "a10", -1},
        {"a", "B", 1}, // otherwise case-sensitive: 'B' (66) precedes 'a' (97)
        {"img9x", "img10", -1},  {"1", "1a", -1},
        {"007", "7", 0},         {"99999999999999999999", "1", 1},
    };
    // The results are compared exactly, so compareNumeric must return -1, 0 or 1. "007" equals "7"
    // because runs compare by value, and a twenty-digit run, too large for a 64-bit integer, still
    // compares greater than 1.
    for (auto& c : cases)
        EXPECT_EQ(Strings::compareNumeric(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(StringsTest, IntValueReadsLikeThePlatform) {
    struct {
        const char* text;
        int expected;
    } cases[] = {
        {"1", 1},
        {" 42abc", 42},
        {"-7", -7},
        {"+3", 3},
        {"abc", 0},
        {"", 0},
        {"3.9", 3},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    // Leading spaces are skipped and reading stops at the first non-digit, so "3.9" gives 3.
    // Values beyond int's range clamp to its maximum or minimum.
    for (auto& c : cases)
        EXPECT_EQ(Strings::intValue(c.text), c.expected) << '"' << c.text << '"';
}

TEST(StringsTest, SplitKeepsEmptyPieces) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Strings::split("a/表情包/b/表情包/c.gif", "表情包/"), (V{"a/", "b/", "c.gif"}));
    EXPECT_EQ(Strings::split("no marker", "表情包/"), (V{"no marker"}));
    EXPECT_EQ(Strings::split("a=b=c", "="), (V{"a", "b", "c"}));
    // Separators at either end produce empty pieces, so "&x&" splits into "", "x" and "".
    EXPECT_EQ(Strings::split("&x&", "&"), (V{"", "x", ""}));
}

TEST(StringsTest, PercentEscapingInGb18030) {
    // 表 is B1 ED and 动 is B6 AF in GB 18030.
    EXPECT_EQ(Strings::percentEscaped("表", "GB18030"), "%B1%ED");
    // 物 comes out as CE EF, the space becomes %20 and the digit stays as it is.
    EXPECT_EQ(Strings::percentEscaped("动物 1", "GB18030"), "%B6%AF%CE%EF%201");
    EXPECT_EQ(Strings::percentEscaped("abc-._~", "GB18030"), "abc-._~");
    // Unreserved characters pass through unescaped, but % itself must be escaped as %25.
    EXPECT_EQ(Strings::percentEscaped("100%", "GB18030"), "100%25");
    // An encoding name the converter does not know yields nullopt.
    EXPECT_EQ(Strings::percentEscaped("x", "NO-SUCH-ENCODING"), std::nullopt);
}

TEST(StringsTest, PercentDecodingFailsOrKeepsAMalformedEscape) {
    using Malformed = Strings::MalformedEscape;
    struct Case {
        const char* text;
        std::optional<std::string> failing, keeping;
    };
    const Case cases[] = {
        {"a%20b+c", "a b+c", "a b+c"},
        {"%e7%8C%AB", "猫", "猫"},
        {"%41%", std::nullopt, "A%"},
        {"%4", std::nullopt, "%4"},
        {"%g1%41", std::nullopt, "%g1A"},
        {"100%%41", std::nullopt, "100%A"},
        // Bytes come out as they are, UTF-8 or not.
        {"%FF", "\xff", "\xff"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // Fail returns nullopt for any malformed escape. Keep copies a bad % and what follows as
        // text and still decodes later good escapes, so "%g1%41" gives "%g1A". "+" is never turned
        // into a space.
        EXPECT_EQ(Strings::percentDecoded(c.text, Malformed::Fail), c.failing) << c.text;
        EXPECT_EQ(Strings::percentDecoded(c.text, Malformed::Keep), c.keeping) << c.text;
    }
}

TEST(StringsTest, Lowercase) {
    EXPECT_EQ(Strings::lowercase("A.GIF"), "a.gif");
    // Ä is lowered as well as ASCII, while CJK characters have no case and stay the same.
    EXPECT_EQ(Strings::lowercase("表情ÄB"), "表情äb");
    // Bytes that are not UTF-8 pass through unchanged.
    EXPECT_EQ(Strings::lowercase(std::string("\xff"
                                             "A",
                                             2)),
              std::string("\xff"
                          "a",
                          2));
}

TEST(StringsTest, Utf8Validation) {
    struct {
        std::string text;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"表情包", true},
        {"\xF0\x9F\x98\x80", true},  // U+1F600
        {"\xE8\xA1", false},         // cut short
        {"\xC0\xAF", false},         // overlong "/"
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"\x80", false},             // stray continuation byte
        {std::string("a\0b", 3), true},
    };
    // Overlong forms, surrogates and code points past U+10FFFF are rejected even though their byte
    // patterns look well formed. An embedded NUL is valid, which is why that string is built with
    // an explicit length.
    for (auto& c : cases)
        EXPECT_EQ(Strings::isValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
}

TEST(StringsTest, Utf8EncodingAtEachLengthBoundary) {
    struct {
        char32_t cp;
        std::string bytes;
    } cases[] = {
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (auto& c : cases) {
        std::string out = "a";
        // The pairs 7F/80, 7FF/800 and FFFF/10000 mark where the encoding grows to two, three and
        // four bytes. out starts as "a" to show that the bytes are appended, not assigned.
        Strings::appendUtf8(out, c.cp);
        EXPECT_EQ(out, "a" + c.bytes) << std::hex << static_cast<std::uint32_t>(c.cp);
    }
}
