/*
 * Checks that the outbox stores each outgoing message as a folder of its own under
 * home/Outbox/<app>, holding message.plist with the description dictionary and, when bytes are
 * given, one content file. addEntry returns the new folder's path, or nullopt when the app name
 * cannot serve as exactly one folder name, and in that case nothing is written.
 */
#include "platform/services/chatpeer/Outbox.h"

#include "platform/core/FileManager.h"
#include "platform/core/Path.h"
#include "platform/core/PropertyList.h"
#include "tests/fixtures/TestEnvironment.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using OutboxTest = testing_support::TestEnvironment;

TEST_F(OutboxTest, EachEntryIsAFolderOfItsOwnWithTheDescriptionAndTheBytes) {
    const auto gif = core::Data::fromString("GIF89a\x01\x00\x01\x00");
    const auto png = core::Data::fromString(std::string_view("\x89PNG\r\n\x1a\n....", 12));
    std::set<std::string> entries;
    for (int i = 0; i < 3; ++i) {
        auto entry =
            chatpeer::Outbox::addEntry("WeChat", {{"kind", "emoticon"}, {"n", i}}, i == 2 ? png : gif);
        ASSERT_TRUE(entry);
        EXPECT_EQ(core::Path::deletingLastComponent(*entry), home / "Outbox/WeChat");
        entries.insert(*entry);
        auto description =
            core::PropertyList::readDictionary(core::Path::appendingComponent(*entry, "message.plist"));
        ASSERT_TRUE(description);
        EXPECT_EQ(core::Value(*description),
                  core::Value(core::Value::Dictionary{{"kind", "emoticon"}, {"n", i}}));
        // The content file's name follows the payload: the third entry's bytes become content.png
        // and the others content.gif, while the unrecognised bytes at the end become content.bin.
        std::string name = i == 2 ? "content.png" : "content.gif";
        EXPECT_EQ(core::FileManager::readFile(core::Path::appendingComponent(*entry, name)),
                  i == 2 ? png : gif);
    }
    // Sent within the same second, they still do not overwrite each other.
    EXPECT_EQ(entries.size(), 3u);
    EXPECT_EQ(core::FileManager::contentsOfDirectory(home / "Outbox/WeChat").size(), 3u);

    // With nullopt data the folder holds message.plist and nothing else.
    auto textOnly = chatpeer::Outbox::addEntry("QQ", {{"kind", "text"}}, std::nullopt);
    ASSERT_TRUE(textOnly);
    EXPECT_EQ(core::FileManager::contentsOfDirectory(*textOnly), std::vector<std::string>{"message.plist"});
    // An empty description dictionary is still accepted.
    auto other = chatpeer::Outbox::addEntry("QQ", {}, core::Data::fromString("plain bytes"));
    ASSERT_TRUE(other);
    EXPECT_TRUE(core::FileManager::fileExists(core::Path::appendingComponent(*other, "content.bin")));
}

TEST_F(OutboxTest, AnAppNameThatIsNotOneFolderNameWritesNothing) {
    // Each name is empty, is a dot entry or contains a slash, so none of them names exactly one
    // folder beneath Outbox.
    for (const char* app : {"", "..", "a/b", "../escape", "."}) {
        EXPECT_EQ(chatpeer::Outbox::directory(app), std::nullopt) << app;
        EXPECT_EQ(chatpeer::Outbox::addEntry(app, {{"kind", "text"}}, std::nullopt), std::nullopt) << app;
    }
    // The refused calls create neither the place the traversal name points to nor the Outbox
    // folder itself.
    EXPECT_FALSE(core::FileManager::fileExists(home / "escape"));
    EXPECT_FALSE(core::FileManager::fileExists(home / "Outbox"));
}
