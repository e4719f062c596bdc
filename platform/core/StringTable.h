#pragma once

#include "platform/core/Data.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// A ".strings" table: lines of "key" = "value"; with C-style comments and backslash escapes,
// in UTF-8 or UTF-16 with a byte-order mark.
class StringTable {
public:
    static std::optional<StringTable> load(const std::string& path);
    // None when the text is not a strings table; a broken table is refused whole rather than read
    // halfway.
    static std::optional<StringTable> parse(const Data& bytes);

    const std::string* find(std::string_view key) const;
    std::size_t size() const { return m_entries.size(); }
    const std::map<std::string, std::string, std::less<>>& entries() const { return m_entries; }

private:
    std::map<std::string, std::string, std::less<>> m_entries;
};

} // namespace core
