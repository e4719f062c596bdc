/*
 * Checks core::Value, the variant that holds property-list data. It covers typed accessors and
 * their conversions, dictionary lookup, and the nested text form that description() produces for
 * each kind.
 */
#include "platform/core/Value.h"

#include "tests/fixtures/ValuePrinter.h"

#include <gtest/gtest.h>

using core::Value;

TEST(ValueTest, TypedAccessAnswersOnlyForItsOwnKind) {
    Value s("text");
    EXPECT_TRUE(s.isString());
    EXPECT_EQ(*s.asString(), "text");
    EXPECT_EQ(s.asInteger(), std::nullopt);
    EXPECT_EQ(s.asArray(), nullptr);

    // asInteger truncates reals and turns booleans into 0 or 1. A real outside the integer range
    // gives nullopt, and a string never converts.
    EXPECT_EQ(Value(3.9).asInteger(), 3);
    EXPECT_EQ(Value(true).asInteger(), 1);
    EXPECT_EQ(Value(7).asReal(), 7.0);
    EXPECT_EQ(Value(1e300).asInteger(), std::nullopt);
    EXPECT_TRUE(Value().isNull());
}

TEST(ValueTest, FindLooksUpDictionariesOnly) {
    Value dict(Value::Dictionary{{"name", "cats"}});
    ASSERT_NE(dict.find("name"), nullptr);
    EXPECT_EQ(*dict.find("name")->asString(), "cats");
    EXPECT_EQ(dict.find("missing"), nullptr);
    // find on an array does not search its elements.
    EXPECT_EQ(Value(Value::Array{"name"}).find("name"), nullptr);
}

TEST(ValueTest, DescriptionUsesThePlatformsNestedForm) {
    Value v(Value::Dictionary{
        {"code", 200},
        {"list", Value::Array{"plain", "two words"}},
        {"note", "ok"},
    });
    // A plain word prints bare while text with a space is quoted. Entries end in semicolons, array
    // items are separated by commas, and each level indents by four spaces.
    EXPECT_EQ(v.description(), "{\n"
                               "    code = 200;\n"
                               "    list = (\n"
                               "        plain,\n"
                               "        \"two words\"\n"
                               "    );\n"
                               "    note = ok;\n"
                               "}");
    // At the top level a string is itself, quotes and all.
    EXPECT_EQ(Value("two words").description(), "two words");
    EXPECT_EQ(Value(core::Data::fromString("\x01\x02")).description(), "<0102>");
    EXPECT_EQ(Value().description(), "<null>");
    // Dates are seconds since 1970, printed in UTC; the half second in the next case does not
    // appear in the printed form.
    EXPECT_EQ(Value(core::Date{0}).description(), "1970-01-01 00:00:00 +0000");
    EXPECT_EQ(Value(core::Date{4102444800.5}).description(), "2100-01-01 00:00:00 +0000");
    // Beyond any calendar: the number, not a cast out of range.
    EXPECT_EQ(Value(core::Date{2e206}).description(), "2e+206 seconds since 1970");
}
