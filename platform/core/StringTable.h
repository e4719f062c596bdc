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
    // A file with broken lines is named once on the console, with its first broken line.
    static std::optional<StringTable> load(const std::string& path);
    // None when the bytes are not text. A broken entry costs only itself: reading goes on at the
    // next line, so every entry that reads is kept.
    static std::optional<StringTable> parse(const Data& bytes);

    const std::string* find(std::string_view key) const;
    // The line (from 1) where the first entry that did not read begins; none when all read.
    std::optional<std::size_t> firstBrokenLine() const { return m_firstBrokenLine; }
    std::size_t size() const { return m_entries.size(); }
    const std::map<std::string, std::string, std::less<>>& entries() const { return m_entries; }

private:
    std::map<std::string, std::string, std::less<>> m_entries;
    std::optional<std::size_t> m_firstBrokenLine;
};

} // namespace core
