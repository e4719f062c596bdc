/*
 * Table-driven checks of core::Path string helpers. They cover joining components with exactly one
 * slash, taking the extension and the last component, and deleting the last component. Two
 * predicates are also checked: one accepts plain names and the other accepts relative paths that
 * stay inside their folder.
 */
#include "platform/core/Path.h"

#include <gtest/gtest.h>

using core::Path;

TEST(PathTest, AppendingComponent) {
    struct {
        const char *base, *component, *expected;
    } cases[] = {
        {"/a", "b", "/a/b"}, {"/a/", "b", "/a/b"}, {"/a", "/b", "/a/b"},
        {"", "b", "b"},      {"/a", "", "/a"},     {"/a", "b/c.gif", "/a/b/c.gif"},
        {"/", "b", "/b"},
    };
    for (auto& c : cases)
        EXPECT_EQ(Path::appendingComponent(c.base, c.component), c.expected)
            << c.base << " + " << c.component;
}

TEST(PathTest, ExtensionAndLastComponent) {
    struct {
        const char *path, *extension, *last;
    } cases[] = {
        {"/a/b.gif", "gif", "b.gif"}, {"a.gif.png", "png", "a.gif.png"}, {"/a/.hidden", "", ".hidden"},
        {"/a/noext", "", "noext"},    {"/a/b.GIF/", "GIF", "b.GIF"},     {"/a.d/b", "", "b"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(Path::extension(c.path), c.extension) << c.path;
        EXPECT_EQ(Path::lastComponent(c.path), c.last) << c.path;
    }
    EXPECT_EQ(Path::deletingLastComponent("/a/b/c"), "/a/b");
    EXPECT_EQ(Path::deletingLastComponent("/a"), "/");
}

TEST(PathTest, SafeNames) {
    for (const char* ok : {"cats", "表情", ".hidden", "a b"})
        EXPECT_TRUE(Path::isPlainComponent(ok)) << ok;
    for (const char* bad : {"", ".", "..", "a/b", "/a"})
        EXPECT_FALSE(Path::isPlainComponent(bad)) << bad;
    for (const char* ok : {"cats/1.gif", "a/b/c", "..a/b", "a/..b"})
        EXPECT_TRUE(Path::isContainedRelative(ok)) << ok;
    // Names that merely begin or end with two dots pass. In these cases an empty path, an absolute
    // path or a whole .. component fails.
    for (const char* bad : {"", "/etc/passwd", "../x", "a/../../x", "a/.."})
        EXPECT_FALSE(Path::isContainedRelative(bad)) << bad;
}
