#pragma once

#include "platform/core/StringTable.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The app's main bundle: its resources folder. STICKERS_BUNDLE names another folder; tests point
// it at a temporary one with setResourcePath().
class Bundle {
public:
    static Bundle& main();

    const std::string& resourcePath() const { return m_resourcePath; }
    void setResourcePath(std::string path);

    // The path of the resource "name.type" ("name" when type is empty) when it exists.
    std::optional<std::string> pathForResource(std::string_view name, std::string_view type = {}) const;

    // The entry of the string table (Localizable by default). A missing key answers the given
    // value, or the key itself when the value is empty.
    std::string localizedString(std::string_view key, std::string_view value = {},
                                std::string_view table = {}) const;

private:
    Bundle();
    const StringTable* table(std::string_view name) const;

    std::string m_resourcePath;
    mutable std::map<std::string, std::optional<StringTable>, std::less<>> m_tables;
};

} // namespace core
