/*
 * Finds resources under one folder and answers localized strings from its .strings tables, loading
 * each table once and keeping even a failed load until the folder changes.
 */
#include "platform/core/Bundle.h"

#include "platform/core/FileManager.h"
#include "platform/core/Path.h"

#include <cstdlib>

namespace core {

Bundle& Bundle::main() {
    static Bundle bundle;
    return bundle;
}

Bundle::Bundle() {
    const char* env = std::getenv("STICKERS_BUNDLE");
    // An unset or empty variable falls back to the build-time folder.
    m_resourcePath = env && *env ? env : STICKERS_RESOURCES_DIR;
}

void Bundle::setResourcePath(std::string path) {
    m_resourcePath = std::move(path);
    // Cached tables belong to the old folder, so they are dropped.
    m_tables.clear();
}

std::optional<std::string> Bundle::pathForResource(std::string_view name, std::string_view type) const {
    std::string file(name);
    if (!type.empty()) {
        file += '.';
        file += type;
    }
    if (!Path::isContainedRelative(file))
        return std::nullopt;
    std::string path = Path::appendingComponent(m_resourcePath, file);
    if (!FileManager::fileExists(path))
        return std::nullopt;
    return path;
}

const StringTable* Bundle::table(std::string_view name) const {
    auto it = m_tables.find(name);
    if (it == m_tables.end()) {
        auto path = Path::appendingComponent(m_resourcePath, std::string(name) + ".strings");
        it = m_tables.emplace(std::string(name), StringTable::load(path)).first;
    }
    // A failed load stays cached as empty, so the file is not retried.
    return it->second ? &*it->second : nullptr;
}

std::string Bundle::localizedString(std::string_view key, std::string_view value,
                                    std::string_view tableName) const {
    if (auto* t = table(tableName.empty() ? "Localizable" : tableName)) {
        if (auto* found = t->find(key))
            return *found;
    }
    // With no table or key, the given value is answered, else the key.
    return std::string(value.empty() ? key : value);
}

} // namespace core
