#pragma once

#include "platform/core/FileManager.h"
#include "platform/core/Value.h"

#include <optional>
#include <string>
#include <vector>

namespace core {

// Property lists through libplist: reads the XML and binary formats, writes XML.
class PropertyList {
public:
    // The root value, or none when the bytes are not a property list or are damaged (nested
    // absurdly deep, a dictionary key with a NUL, a date outside the years 1 to 9999, which could
    // not be written back).
    static std::optional<Value> parse(const Data& bytes);
    // The readers take files of up to limit bytes (FileManager::read): a reader passes what fits
    // the list it reads.
    static std::optional<Value> readFile(const std::string& path,
                                         std::size_t limit = FileManager::defaultReadLimit);
    // The root as an array, or none when the file is missing, broken, over the limit or its root
    // is not an array.
    static std::optional<Value::Array> readArray(const std::string& path,
                                                 std::size_t limit = FileManager::defaultReadLimit);
    static std::optional<Value::Dictionary> readDictionary(const std::string& path,
                                                           std::size_t limit = FileManager::defaultReadLimit);
    // For a root array of dictionaries, each element's string under the key (none for an element
    // that is not a dictionary or holds no string there), read without building Values: the fast
    // path for long lists. None when the root is not an array.
    static std::optional<std::vector<std::optional<std::string>>>
    readArrayStringField(const std::string& path, const std::string& key,
                         std::size_t limit = FileManager::defaultReadLimit);
    static std::optional<std::vector<std::optional<std::string>>>
    parseArrayStringField(const Data& bytes, const std::string& key);
    // The XML form of a value; a null value (which property lists cannot hold) or a date outside
    // the years 1 to 9999 (which the XML form cannot) gives none. Dates keep whole seconds.
    static std::optional<std::string> toXml(const Value& value);
    // Writes the XML form atomically; false (the old file whole) when anything fails.
    static bool writeFile(const std::string& path, const Value& value);
};

} // namespace core
