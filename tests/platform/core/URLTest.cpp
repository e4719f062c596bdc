/*
 * Checks core::URL. withString splits well-formed text into scheme, host, path, query and
 * fragment, and returns nullopt for text that does not parse. queryItems decodes name/value pairs,
 * and percentDecoded accepts only complete escapes that form valid UTF-8.
 */
#include "platform/core/URL.h"

#include <gtest/gtest.h>

using core::URL;

TEST(URLTest, SplitsWellFormedURLsIntoTheirParts) {
    struct Case {
        const char* text;
        const char* scheme;
        std::optional<std::string> host;
        const char* path;
        std::optional<std::string> query;
        std::optional<std::string> fragment;
    };
    const Case cases[] = {
        {"http://example.com/a/b?x=1&y=2#top", "http", "example.com", "/a/b", "x=1&y=2", "top"},
        {"https://user@example.com:8080", "https", "example.com", "", std::nullopt, std::nullopt},
        {"http://[::1]:80/p?", "http", "[::1]", "/p", "", std::nullopt},
        {"tencent100424468://response?type=2", "tencent100424468", "response", "", "type=2", std::nullopt},
        {"wx123:pay", "wx123", std::nullopt, "pay", std::nullopt, std::nullopt},
        {"relative/path?q=%E7%8C%AB", "", std::nullopt, "relative/path", "q=%E7%8C%AB", std::nullopt},
        {"file:///tmp/a", "file", "", "/tmp/a", std::nullopt, std::nullopt},
    };
    for (auto& c : cases) {
        auto url = URL::withString(c.text);
        ASSERT_TRUE(url) << c.text;
        // absoluteString gives back the text exactly as it was written.
        EXPECT_EQ(url->absoluteString(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme) << c.text;
        EXPECT_EQ(url->host(), c.host) << c.text;
        EXPECT_EQ(url->path(), c.path) << c.text;
        EXPECT_EQ(url->query(), c.query) << c.text;
        EXPECT_EQ(url->fragment(), c.fragment) << c.text;
    }
}

TEST(URLTest, RefusesMalformedText) {
    const char* cases[] = {
        "",
        "http://exa mple.com/",
        "http://example.com/猫",
        "http://example.com/%zz",
        "http://example.com/%4",
        "http://example.com/\n",
        "http://example.com:80a/",
        "http://[::1/",
        "http://example.com/[x]",
        "1http://example.com",
        "a#b#c",
        "http://example.com/\"quoted\"",
        "<script>",
    };
    // Refused cases include a space, raw non-ASCII, bad or short escapes, a control character, a
    // non-numeric port, an unclosed bracket, brackets in the path, a scheme starting with a digit,
    // and a second #.
    for (const char* text : cases)
        EXPECT_EQ(URL::withString(text), std::nullopt) << text;
}

TEST(URLTest, QueryItemsAreDecodedAndMalformedOnesRefused) {
    auto url = URL::withString("tencent1://response?type=2&description=%E5%A4%B1%E8%B4%A5&flag&a=b=c");
    ASSERT_TRUE(url);
    auto items = url->queryItems();
    ASSERT_TRUE(items);
    // Items keep their order. A name without = has an empty value, and only the first = splits, so
    // a=b=c gives a and "b=c".
    EXPECT_EQ(*items, (URL::QueryItems{{"type", "2"}, {"description", "失败"}, {"flag", ""}, {"a", "b=c"}}));

    // A URL with no query gives an empty list, not nullopt.
    EXPECT_EQ(URL::withString("x://y")->queryItems(), URL::QueryItems{});
    // Escapes that are well-formed but not UTF-8.
    EXPECT_EQ(URL::withString("x://y?a=%FF%FE")->queryItems(), std::nullopt);
}

TEST(URLTest, PercentDecodingAcceptsOnlyCompleteEscapesOfUtf8) {
    EXPECT_EQ(URL::percentDecoded("a%20b+c"), "a b+c");
    EXPECT_EQ(URL::percentDecoded("%E7%8C%AB"), "猫");
    EXPECT_EQ(URL::percentDecoded(""), "");
    // There is no keep mode here. A lone %, a short escape, a non-hex digit, a cut-short sequence,
    // an overlong form, a surrogate and a code point past U+10FFFF all fail.
    const char* bad[] = {"%", "%2", "%g0", "%E7%8C", "%C0%AF", "%ED%A0%80", "%F4%90%80%80"};
    for (const char* text : bad)
        EXPECT_EQ(URL::percentDecoded(text), std::nullopt) << text;
}
