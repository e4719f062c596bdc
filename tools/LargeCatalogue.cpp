/*
 * Writes a packs folder whose info.plist names every pack and, when sticker files are given, gives
 * each pack a folder holding one of them.
 */
#include "tools/LargeCatalogue.h"

#include "platform/core/FileManager.h"
#include "platform/core/Path.h"
#include "platform/core/PropertyList.h"

#include <cstdio>
#include <filesystem>

namespace tools {

void writeLargeCatalogue(const std::string& bundle, int packs, const std::vector<std::string>& stickers) {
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
        if (stickers.empty())
            continue;
        namespace fs = std::filesystem;
        // Stickers are used in turn: with three files, pack 4 gets the second.
        fs::path sticker = stickers[static_cast<std::size_t>(i) % stickers.size()];
        fs::path pack = fs::path(folder) / name;
        std::error_code error;
        fs::create_directories(pack, error);
        // Calls taking an error_code clear it on success, so the check reflects only the link; a
        // failed link, including one whose target remains from an earlier run, falls back to an
        // overwriting copy. Directory and copy errors are ignored.
        fs::create_hard_link(sticker, pack / sticker.filename(), error);
        if (error)
            fs::copy_file(sticker, pack / sticker.filename(), fs::copy_options::overwrite_existing, error);
    }
    core::PropertyList::writeFile(core::Path::appendingComponent(folder, "info.plist"),
                                  core::Value(std::move(list)));
}

} // namespace tools
