#include "tools/LargeCatalogue.h"

#include "platform/core/FileManager.h"
#include "platform/core/Path.h"
#include "platform/core/PropertyList.h"

#include <cstdio>

namespace tools {

void writeLargeCatalogue(const std::string& bundle, int packs, bool withFolders) {
    std::string folder = core::Path::appendingComponent(bundle, "表情包");
    core::FileManager::createDirectories(folder);
    core::Value::Array list;
    list.reserve(static_cast<std::size_t>(packs));
    for (int i = 0; i < packs; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "包%05d", i);
        core::Value::Dictionary entry;
        entry.emplace("name", std::string(name));
        list.emplace_back(std::move(entry));
        if (withFolders) {
            std::string pack = core::Path::appendingComponent(folder, name);
            core::FileManager::createDirectories(pack);
            core::FileManager::writeAtomically(core::Path::appendingComponent(pack, "1.gif"),
                                               core::Data::fromString("GIF89a"));
        }
    }
    core::PropertyList::writeFile(core::Path::appendingComponent(folder, "info.plist"),
                                  core::Value(std::move(list)));
}

} // namespace tools
