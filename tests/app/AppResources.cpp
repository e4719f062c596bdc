/*
 * Loads files from the app's real resources folder for tests, and copies the share panel's strings
 * file and its button images into a test bundle.
 */
#include "tests/app/AppResources.h"

#include "platform/core/FileManager.h"

#include <vector>

core::Data appResource(const std::string& relative) {
    // The read result is unwrapped with value() and not checked here.
    return core::FileManager::readFile(std::string(STICKERS_RESOURCES_DIR) + "/" + relative).value();
}

void copySharePanelResources(testing_support::TempDir& bundle) {
    std::vector<std::string> files{"Localizable.strings"};
    for (const char* name : {"share_ic_wechat", "share_ic_qq", "share_ic_copy"})
        for (const char* form : {"", "_unable"})
            for (const char* scale : {"", "@2x", "@3x"})
                files.push_back(std::string(name) + form + scale + ".png");
    for (auto& file : files)
        bundle.write(file, appResource(file));
}
