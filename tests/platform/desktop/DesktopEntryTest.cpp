#include "platform/core/FileManager.h"
#include "platform/core/PropertyList.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

namespace {

const std::string resources = STICKERS_RESOURCES_DIR;

} // namespace

// The desktop entry hands the app every URL scheme the chat apps return through, and only those.
TEST(DesktopEntryTest, NamesEachURLSchemeOfTheBundle) {
    auto info = core::FileManager::readFile(resources + "/Info.plist");
    ASSERT_TRUE(info.has_value());
    auto plist = core::PropertyList::parse(*info);
    ASSERT_TRUE(plist.has_value());
    std::set<std::string> schemes;
    const core::Value* types = plist->find("CFBundleURLTypes");
    ASSERT_TRUE(types && types->asArray());
    for (const auto& type : *types->asArray()) {
        const core::Value* list = type.find("CFBundleURLSchemes");
        ASSERT_TRUE(list && list->asArray());
        for (const auto& scheme : *list->asArray())
            schemes.insert("x-scheme-handler/" + *scheme.asString());
    }
    ASSERT_FALSE(schemes.empty());

    auto entry = core::FileManager::readFile(resources + "/io.github.stickers.Stickers.desktop");
    ASSERT_TRUE(entry.has_value());
    std::istringstream lines{std::string(entry->view())};
    std::set<std::string> handled;
    std::string exec;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Exec=", 0) == 0)
            exec = line.substr(5);
        if (line.rfind("MimeType=", 0) != 0)
            continue;
        std::istringstream types(line.substr(9));
        for (std::string type; std::getline(types, type, ';');)
            if (!type.empty())
                handled.insert(type);
    }
    EXPECT_EQ(handled, schemes);
    EXPECT_NE(exec.find("%u"), std::string::npos) << "the URL is handed over as the argument";
}
