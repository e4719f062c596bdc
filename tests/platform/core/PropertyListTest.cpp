#include "platform/core/PropertyList.h"

#include "platform/core/FileManager.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/ValuePrinter.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

using core::PropertyList;
using core::Value;
using testing_support::TempDir;

namespace {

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
    EXPECT_NE(text->view().find("<?xml"), std::string_view::npos);
}

TEST(PropertyListTest, ReadsBinaryPropertyLists) {
    plist_t root = plist_new_array();
    plist_array_append_item(root, plist_new_string("cats"));
    plist_array_append_item(root, plist_new_uint(42));
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bin, &length);
    core::Data bytes(bin, length);
    plist_to_bin_free(bin);
    plist_free(root);

    auto value = PropertyList::parse(bytes);
    ASSERT_TRUE(value);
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
        auto path = dir.write(c.name, c.contents);
        EXPECT_FALSE(PropertyList::readFile(path)) << c.name;
        EXPECT_FALSE(PropertyList::readArray(path)) << c.name;
    }
    ASSERT_TRUE(PropertyList::writeFile(dir / "dict.plist", Value(Value::Dictionary{{"a", 1}})));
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
    EXPECT_FALSE(PropertyList::parse(nested(2000)));
}
