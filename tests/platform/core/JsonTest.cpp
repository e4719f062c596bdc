/*
 * Checks that Json::parse turns object or array text into core::Value trees and refuses everything
 * else with a non-empty error message. It also checks that Json::write gives compact text that
 * parses back to an equal value. Parse returns an empty optional on failure and fills the error
 * string when one is passed. Nesting is limited by Json::maxDepth both when reading and when
 * writing, so text or values nested too deeply give no result.
 */
#include "platform/core/Json.h"

#include "tests/fixtures/ValuePrinter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using core::Json;
using core::Value;

TEST(JsonTest, ObjectsAndArraysBecomeValues) {
    auto v = Json::parse(R"({"name": "猫", "count": 3, "ratio": 0.5, "big": 1e3, "ok": true,
                             "none": null, "list": [1, "two", [], {}], "nested": {"a": {"b": -7}}})");
    ASSERT_TRUE(v);
    // 1e3 must come back as the real 1000.0 and not the integer 1000, because an exponent alone
    // makes a number real; the type checks below pin that difference.
    EXPECT_EQ(*v, Value(Value::Dictionary{
                      {"name", "猫"},
                      {"count", 3},
                      {"ratio", 0.5},
                      {"big", 1000.0},
                      {"ok", true},
                      {"none", Value()},
                      {"list", Value::Array{1, "two", Value::Array{}, Value::Dictionary{}}},
                      {"nested", Value::Dictionary{{"a", Value::Dictionary{{"b", -7}}}}},
                  }));
    // Integers stay integers, everything else with a fraction or exponent is a real.
    EXPECT_EQ(v->find("count")->type(), Value::Type::Integer);
    EXPECT_EQ(v->find("big")->type(), Value::Type::Real);

    auto array = Json::parse(" [ \"\\u00e9\\n\", 9223372036854775807, 18446744073709551615 ] ");
    ASSERT_TRUE(array);
    // Dereferenced unchecked because the assert above proved a value was parsed, and the text's
    // root is an array.
    auto& items = *array->asArray();
    EXPECT_EQ(*items[0].asString(), "é\n");
    EXPECT_EQ(items[1], Value(9223372036854775807LL));
    // Beyond 64-bit signed integers a number is kept as a real rather than wrapped.
    EXPECT_EQ(items[2].type(), Value::Type::Real);
    // 2^64 − 1 is about 1.845e19, so a real above 1.8e19 shows the value was kept; a wrapped
    // integer would be negative or small.
    EXPECT_GT(*items[2].asReal(), 1.8e19);
}

TEST(JsonTest, ARepeatedKeyKeepsTheLastValue) {
    // The optional returned by parse is compared straight against a Value; only the second "a"
    // survives.
    EXPECT_EQ(Json::parse(R"({"a": 1, "a": 2})"), Value(Value::Dictionary{{"a", 2}}));
}

TEST(JsonTest, RefusesWhatIsNotAnObjectOrArrayText) {
    // Every case must fail and give an error: bare scalars at the root, unclosed containers, a
    // missing colon, a trailing comma, single quotes, content after the root, an invalid UTF-8
    // byte, NaN, a missing value, a lone surrogate escape and a leading zero.
    const char* cases[] = {
        "",      "   ",        "42",        "\"text\"", "true",          "null",
        "{",     "[1, 2",      "{\"a\" 1}", "[1,]",     "{'a': 1}",      "[1] [2]",
        "[1] x", "[\"\xff\"]", "[NaN]",     "{\"a\":}", "[\"\\ud800\"]", "[01]",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_EQ(Json::parse(text, &error), std::nullopt) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(JsonTest, AbsurdNestingIsRefusedWithoutExhaustingTheStack) {
    // The error must mention "deep", which proves the depth limit stopped the parse and not the
    // unclosed brackets.
    std::string hostile(1'000'000, '[');
    std::string error;
    EXPECT_EQ(Json::parse(hostile, &error), std::nullopt);
    EXPECT_NE(error.find("deep"), std::string::npos);

    std::string objects;
    // Objects nest through each key's value, so the limit has to apply to objects as it does to
    // arrays.
    for (int i = 0; i < 100'000; ++i)
        objects += "{\"a\":";
    EXPECT_EQ(Json::parse(objects), std::nullopt);

    // Right at the limit the text is still read.
    std::string deepest = std::string(Json::maxDepth, '[') + std::string(Json::maxDepth, ']');
    EXPECT_TRUE(Json::parse(deepest));
    std::string tooDeep = std::string(Json::maxDepth + 1, '[') + std::string(Json::maxDepth + 1, ']');
    EXPECT_EQ(Json::parse(tooDeep), std::nullopt);
}

TEST(JsonTest, WritingGivesCompactTextThatReadsBackAsTheSameValue) {
    Value value(Value::Dictionary{
        {"name", "猫 \"quoted\"\n"},
        {"count", -3},
        {"time", 1700000000.125},
        {"ok", false},
        {"none", Value()},
        {"list", Value::Array{1, "two", Value::Array{}, Value::Dictionary{}}},
    });
    auto text = Json::write(value);
    ASSERT_TRUE(text);
    // Keys appear in alphabetical order with no spaces. The quote and the newline are escaped, the
    // non-ASCII character stays raw UTF-8, and the real keeps its .125.
    EXPECT_EQ(*text, R"({"count":-3,"list":[1,"two",[],{}],"name":"猫 \"quoted\"\n","none":null,"ok":false,)"
                     R"("time":1700000000.125})");
    EXPECT_EQ(Json::parse(*text), value);
}

TEST(JsonTest, WritingWhatJsonCannotHold) {
    struct Case {
        const char* name;
        Value value;
        std::optional<std::string> text;
    };
    // The loop wraps the empty array maxDepth times, which makes maxDepth + 1 levels, one more
    // than write accepts.
    Value deep = Value::Array{};
    for (std::size_t i = 0; i < Json::maxDepth; ++i)
        deep = Value::Array{deep};
    // The expected text is optional, and nullopt means write must fail. Data, dates, infinity and
    // NaN have no JSON form and become null. A scalar root is written even though parse refuses
    // one.
    const Case cases[] = {
        {"bytes that are not UTF-8 become U+FFFD",
         Value::Array{std::string("a\xff"
                                  "b")},
         R"(["a�b"])"},
        {"data, dates and numbers that are not finite are null",
         Value::Array{core::Data::fromString("x"), core::Date{0}, HUGE_VAL, std::nan("")},
         "[null,null,null,null]"},
        {"a scalar stands alone", Value(7), "7"},
        {"too deep", deep, std::nullopt},
    };
    for (auto& c : cases)
        EXPECT_EQ(Json::write(c.value), c.text) << c.name;
}
