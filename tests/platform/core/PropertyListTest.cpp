/*
 * Tests core::PropertyList reading and writing property lists in XML and binary form, and
 * round-tripping core::Value trees that include data and dates. Binary input is built either with
 * libplist or with the BinaryPlist fixture, which can produce bytes that libplist itself would not
 * write. Failures come back as empty optionals or false. The tests check that bad input, deep
 * nesting, keys containing NUL and out-of-range dates are refused, and that a failed write leaves
 * the old file whole with no temporary file behind.
 */
#include "platform/core/PropertyList.h"

#include "platform/core/FileManager.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/ValuePrinter.h"
#include "testsupport/BinaryPlist.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <plist/plist.h>

using core::PropertyList;
using core::Value;
using testing_support::TempDir;

namespace {

// Holds strings, integers of both signs, a real, a boolean, bytes including a NUL, and a date, so
// one equality check shows every kind survives.
Value sample() {
    return Value(Value::Dictionary{
        {"array", Value::Array{"a", 1, -5, 2.5, true}},
        {"data", core::Data::fromString(std::string("\0\xff", 2))},
        {"date", core::Date{1700000000}},
        {"name", "表情包"},
    });
}

} // namespace

TEST(PropertyListTest, XmlRoundTripKeepsEveryKind) {
    TempDir dir;
    ASSERT_TRUE(PropertyList::writeFile(dir / "x.plist", sample()));
    auto back = PropertyList::readFile(dir / "x.plist");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, sample());
    auto text = core::FileManager::readFile(dir / "x.plist");
    // writeFile produces the XML form, recognised by its declaration.
    EXPECT_NE(text->view().find("<?xml"), std::string_view::npos);
}

TEST(PropertyListTest, ReadsBinaryPropertyLists) {
    plist_t root = plist_new_array();
    plist_array_append_item(root, plist_new_string("cats"));
    plist_array_append_item(root, plist_new_uint(42));
    char* bin = nullptr;
    uint32_t length = 0;
    // The buffer is released with plist_to_bin_free once bytes has been built from it, and the
    // tree is released with plist_free.
    plist_to_bin(root, &bin, &length);
    core::Data bytes(bin, length);
    plist_to_bin_free(bin);
    plist_free(root);

    auto value = PropertyList::parse(bytes);
    ASSERT_TRUE(value);
    // The unsigned 42 from libplist reads back as the plain integer 42.
    EXPECT_EQ(*value, Value(Value::Array{"cats", 42}));
}

TEST(PropertyListTest, BrokenOrWrongRootGivesNone) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string contents;
    } cases[] = {
        {"empty", ""},
        {"garbage", "not a plist at all"},
        {"truncated xml", "<?xml version=\"1.0\"?><plist><array><string>a</string>"},
        {"truncated binary", std::string("bplist00\xd1\x01\x02", 11)},
    };
    for (auto& c : cases) {
        // dir.write returns the new file's path. Each bad file must fail both as a whole value and
        // as an array.
        auto path = dir.write(c.name, c.contents);
        EXPECT_FALSE(PropertyList::readFile(path)) << c.name;
        EXPECT_FALSE(PropertyList::readArray(path)) << c.name;
    }
    ASSERT_TRUE(PropertyList::writeFile(dir / "dict.plist", Value(Value::Dictionary{{"a", 1}})));
    // readArray refuses a valid list whose root is a dictionary, and it also refuses a file that
    // does not exist.
    EXPECT_FALSE(PropertyList::readArray(dir / "dict.plist"));
    EXPECT_TRUE(PropertyList::readDictionary(dir / "dict.plist"));
    EXPECT_FALSE(PropertyList::readArray(dir / "missing.plist"));
}

TEST(PropertyListTest, AbsurdNestingIsRefusedNotRecursedInto) {
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < 5000; ++i)
        xml += "<array>";
    for (int i = 0; i < 5000; ++i)
        xml += "</array>";
    xml += "</plist>";
    // 5000 levels of <array> are refused as a whole rather than parsed.
    EXPECT_FALSE(PropertyList::parse(core::Data::fromString(xml)));
}

TEST(PropertyListTest, FailedWriteLeavesTheOldFileWhole) {
    TempDir dir;
    auto path = dir / "keep.plist";
    ASSERT_TRUE(PropertyList::writeFile(path, Value(Value::Array{"old"})));
    // A null cannot be written, and a folder that does not exist cannot be written into.
    EXPECT_FALSE(PropertyList::writeFile(path, Value(Value::Array{"new", Value()})));
    EXPECT_FALSE(PropertyList::writeFile(dir / "no/such/folder.plist", Value(Value::Array{"x"})));
    EXPECT_EQ(PropertyList::readArray(path), Value::Array{"old"});
    // No temporary file is left behind.
    EXPECT_EQ(core::FileManager::contentsOfDirectory(dir.path()), std::vector<std::string>{"keep.plist"});
}

TEST(PropertyListTest, DeeplyNestedBinaryListsAreRefusedShallowOnesRead) {
    auto nested = [](int depth) {
        plist_t root = plist_new_array();
        plist_t current = root;
        for (int i = 0; i < depth; ++i) {
            plist_t child = plist_new_array();
            plist_array_append_item(current, child);
            current = child;
        }
        plist_array_append_item(current, plist_new_string("leaf"));
        char* bin = nullptr;
        uint32_t length = 0;
        plist_to_bin(root, &bin, &length);
        core::Data bytes(bin, length);
        plist_to_bin_free(bin);
        plist_free(root);
        return bytes;
    };
    EXPECT_TRUE(PropertyList::parse(nested(50)));
    // nested(depth) places the leaf string depth + 1 levels down. 50 levels are read and 2000 are
    // refused.
    EXPECT_FALSE(PropertyList::parse(nested(2000)));
}

// A key with a NUL in it makes libplist abort when the key is read; such a file reads as damaged.
TEST(PropertyListTest, DictionaryKeysWithANulReadAsDamaged) {
    // Each case makes one key and puts it in a one-entry dictionary inside an array. The same
    // bytes then test parse, readArray and readArrayStringField on a file.
    struct Case {
        const char* name;
        std::function<std::size_t(testing_support::BinaryPlist&)> key;
        bool readable;
    } cases[] = {
        {"utf16 with nul",
         [](auto& p) {
             // The 0 places the NUL inside the UTF-16 key itself.
             return p.utf16({u'a', 0});
         },
         false},
        {"ascii with nul", [](auto& p) { return p.ascii(std::string_view("name\0", 5)); }, false},
        {"utf16",
         [](auto& p) {
             return p.utf16({u'n', u'a', u'm', u'é'});
         },
         true},
        {"ascii", [](auto& p) { return p.ascii("name"); }, true},
    };
    TempDir dir;
    for (auto& c : cases) {
        testing_support::BinaryPlist plist;
        // The numbers returned stand for objects in the list. They are passed on to dictionary and
        // array to refer to those objects.
        std::size_t key = c.key(plist);
        std::size_t value = plist.ascii("x");
        std::size_t dict = plist.dictionary({key}, {value});
        auto bytes = plist.build(plist.array({dict}));
        EXPECT_EQ(PropertyList::parse(bytes).has_value(), c.readable) << c.name;
        auto path = dir.write(c.name, bytes);
        EXPECT_EQ(PropertyList::readArray(path).has_value(), c.readable) << c.name;
        EXPECT_EQ(PropertyList::readArrayStringField(path, "name").has_value(), c.readable) << c.name;
    }
}

// Dates are seconds since 2001 as a double: the whole range comes back as written, far beyond
// 32-bit seconds (1933 to 2069).
TEST(PropertyListTest, DatesKeepTheirWholeRange) {
    // The values are seconds in core::Date's own terms. The first and last values are the edges
    // the XML form can hold, as the next test shows with values one second outside.
    const double dates[] = {
        -62135596800.0, // 0001-01-01
        -2208988800.0,  // 1900-01-01
        -1200000000.5,  // 1931, with a fraction
        1700000000.25,  // 2023
        4102444800.0,   // 2100-01-01
        253402300799.0, // 9999-12-31 23:59:59
    };
    for (double date : dates) {
        testing_support::BinaryPlist plist;
        // The binary form counts seconds from the reference date, so the offset is taken off here.
        // Parse must add it back exactly, fraction included.
        auto bytes = plist.build(plist.array({plist.date(date - core::Date::referenceDateOffset)}));
        EXPECT_EQ(PropertyList::parse(bytes), Value(Value::Array{core::Date{date}})) << std::fixed << date;

        // Written as XML they keep their whole seconds.
        Value whole(Value::Array{core::Date{std::floor(date)}});
        auto xml = PropertyList::toXml(whole);
        ASSERT_TRUE(xml) << date;
        EXPECT_EQ(PropertyList::parse(core::Data::fromString(*xml)), whole) << *xml;
    }
    EXPECT_NE(
        PropertyList::toXml(Value(core::Date{-62135596800.0}))->find("<date>0001-01-01T00:00:00Z</date>"),
        std::string::npos);
}

// What the XML form cannot hold is refused both ways: not written, and not read from a binary
// list either, since it could not be written back.
TEST(PropertyListTest, DatesBeyondTheFormatAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    // One second past each edge, a huge finite value, minus infinity and NaN.
    for (double date : {-62135596801.0, 253402300800.0, 2e206, -inf, nan}) {
        EXPECT_FALSE(PropertyList::toXml(Value(Value::Array{core::Date{date}}))) << date;
        testing_support::BinaryPlist plist;
        auto bytes = plist.build(plist.array({plist.date(date - core::Date::referenceDateOffset)}));
        EXPECT_FALSE(PropertyList::parse(bytes)) << date;
    }
    TempDir dir;
    // A refused write must not leave a file at the target path.
    EXPECT_FALSE(PropertyList::writeFile(dir / "d.plist", Value(core::Date{1e300})));
    EXPECT_FALSE(core::FileManager::fileExists(dir / "d.plist"));
}
