#include "platform/core/FileManager.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Strings.h"
#include "platform/gfx/Image.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

const std::string resources = STICKERS_RESOURCES_DIR;
const std::string applicationID = "io.github.stickers.Stickers";

// The keys of the .desktop file's main group.
std::map<std::string, std::string> desktopEntry() {
    auto entry = core::FileManager::readFile(resources + "/" + applicationID + ".desktop");
    std::map<std::string, std::string> keys;
    if (!entry)
        return keys;
    std::istringstream lines{std::string(entry->view())};
    for (std::string line; std::getline(lines, line);) {
        auto equals = line.find('=');
        if (equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

} // namespace

// The desktop entry hands the app every URL scheme the chat apps return through, and only those,
// in lower case: the desktop looks scheme handlers up in lower case (a scheme's case does not
// matter, and the URL itself reaches the app as it was written).
TEST(DesktopEntryTest, NamesEachURLSchemeOfTheBundleInLowerCase) {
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
            schemes.insert("x-scheme-handler/" + core::Strings::lowercase(*scheme.asString()));
    }
    ASSERT_FALSE(schemes.empty());

    auto entry = desktopEntry();
    std::set<std::string> handled;
    std::istringstream mimeTypes{entry["MimeType"]};
    for (std::string type; std::getline(mimeTypes, type, ';');)
        if (!type.empty())
            handled.insert(type);
    EXPECT_EQ(handled, schemes);
    EXPECT_NE(entry["Exec"].find("%u"), std::string::npos) << "the URL is handed over as the argument";
}

// A dock ties the window to its launcher: the entry names the window's class (the application
// identifier) and an icon the bundle has at every size it installs, each as large as its folder
// says.
TEST(DesktopEntryTest, NamesTheWindowClassAndAnIconOfEverySize) {
    auto entry = desktopEntry();
    EXPECT_EQ(entry["StartupWMClass"], applicationID);
    ASSERT_EQ(entry["Icon"], applicationID);
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        std::string side = std::to_string(size);
        auto bytes = core::FileManager::readFile(resources + "/icons/hicolor/" + side + "x" + side +
                                                 "/apps/" + applicationID + ".png");
        ASSERT_TRUE(bytes.has_value());
        auto icon = gfx::Image::withData(*bytes);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->pixelWidth(), size);
        EXPECT_EQ(icon->pixelHeight(), size);
    }
}
