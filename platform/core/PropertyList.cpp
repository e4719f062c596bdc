#include "platform/core/PropertyList.h"

#include "platform/core/FileManager.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <plist/plist.h>

namespace core {

namespace {

// Deeper nesting than any real property list has is refused rather than recursed into.
constexpr int maxDepth = 256;

struct PlistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

bool toValue(plist_t node, Value& out, int depth) {
    if (depth > maxDepth)
        return false;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t b = 0;
        plist_get_bool_val(node, &b);
        out = Value(b != 0);
        return true;
    }
    case PLIST_UINT: {
        std::uint64_t u = 0;
        plist_get_uint_val(node, &u);
        out = Value(static_cast<std::int64_t>(u));
        return true;
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        out = Value(d);
        return true;
    }
    case PLIST_STRING: {
        std::uint64_t length = 0;
        const char* s = plist_get_string_ptr(node, &length);
        out = Value(std::string(s ? s : "", s ? length : 0));
        return true;
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* d = plist_get_data_ptr(node, &length);
        out = Value(Data(d, d ? length : 0));
        return true;
    }
    case PLIST_DATE: {
        std::int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        out = Value(Date{sec + usec / 1e6 + Date::referenceDateOffset});
        return true;
    }
    case PLIST_UID: {
        std::uint64_t u = 0;
        plist_get_uid_val(node, &u);
        out = Value(static_cast<std::int64_t>(u));
        return true;
    }
    case PLIST_ARRAY: {
        Value::Array array;
        std::uint32_t n = plist_array_get_size(node);
        array.resize(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            if (!toValue(plist_array_get_item(node, i), array[i], depth + 1))
                return false;
        }
        out = Value(std::move(array));
        return true;
    }
    case PLIST_DICT: {
        Value::Dictionary dict;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        bool ok = true;
        while (ok) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, it, &key, &item);
            if (!item) {
                std::free(key);
                break;
            }
            Value v;
            ok = toValue(item, v, depth + 1);
            if (ok && key)
                dict.insert_or_assign(std::string(key), std::move(v));
            std::free(key);
        }
        std::free(it);
        if (!ok)
            return false;
        out = Value(std::move(dict));
        return true;
    }
    default:
        return false;
    }
}

// libplist recurses when it frees a tree, so absurdly nested input must be refused before it is
// handed over. The checks are conservative: they may only over-estimate the depth.
bool xmlNestingWithinLimit(std::string_view text) {
    int depth = 0;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        std::string_view tag = text.substr(at);
        bool closing = tag.size() > 1 && tag[1] == '/';
        std::string_view name = tag.substr(closing ? 2 : 1);
        if (name.substr(0, 5) != "array" && name.substr(0, 4) != "dict")
            continue;
        std::size_t end = tag.find('>');
        if (end != std::string_view::npos && tag[end - 1] == '/')
            continue; // <array/>
        depth += closing ? -1 : 1;
        if (depth > maxDepth)
            return false;
    }
    return true;
}

std::uint64_t readBigEndian(const std::uint8_t* p, std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Walks the object table of a binary property list and answers whether its containers nest no
// deeper than the limit (and refer to no object they contain). Anything malformed is left to
// libplist, which refuses it.
bool binaryNestingWithinLimit(const Data& bytes) {
    const std::uint8_t* b = bytes.bytes();
    std::size_t size = bytes.size();
    if (size < 8 + 32)
        return true;
    const std::uint8_t* trailer = b + size - 32;
    std::size_t offsetSize = trailer[6], refSize = trailer[7];
    std::uint64_t count = readBigEndian(trailer + 8, 8), top = readBigEndian(trailer + 16, 8),
                  tableOffset = readBigEndian(trailer + 24, 8);
    if (offsetSize == 0 || offsetSize > 8 || refSize == 0 || refSize > 8 || count == 0 || top >= count ||
        tableOffset >= size || count > (size - tableOffset) / offsetSize)
        return true;
    auto objectAt = [&](std::uint64_t index) -> std::optional<std::size_t> {
        std::uint64_t offset = readBigEndian(b + tableOffset + index * offsetSize, offsetSize);
        if (offset >= size - 32)
            return std::nullopt;
        return static_cast<std::size_t>(offset);
    };
    // The references of a container object, or none for other objects.
    auto children = [&](std::uint64_t index, std::vector<std::uint64_t>& out) {
        out.clear();
        auto offset = objectAt(index);
        if (!offset)
            return;
        std::uint8_t marker = b[*offset];
        std::uint8_t kind = marker >> 4;
        if (kind != 0xA && kind != 0xC && kind != 0xD)
            return;
        std::size_t at = *offset + 1;
        std::uint64_t n = marker & 0xF;
        if (n == 0xF) {
            if (at >= size || (b[at] >> 4) != 1)
                return;
            std::size_t intSize = std::size_t{1} << (b[at] & 0x3);
            if (at + 1 + intSize > size)
                return;
            n = readBigEndian(b + at + 1, intSize);
            at += 1 + intSize;
        }
        if (kind == 0xD)
            n *= 2;
        if (n > (size - at) / refSize)
            return;
        for (std::uint64_t i = 0; i < n; ++i) {
            std::uint64_t ref = readBigEndian(b + at + i * refSize, refSize);
            if (ref < count)
                out.push_back(ref);
        }
    };
    // Heights by an iterative post-order walk; 0 unvisited, -1 in progress.
    std::vector<int> height(count, 0);
    struct Frame {
        std::uint64_t index;
        std::vector<std::uint64_t> refs;
        std::size_t next = 0;
        int best = 0;
    };
    std::vector<Frame> stack;
    stack.push_back({top, {}});
    children(top, stack.back().refs);
    height[top] = -1;
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next < f.refs.size()) {
            std::uint64_t child = f.refs[f.next++];
            if (height[child] == -1)
                return false; // a container that contains itself
            if (height[child] > 0) {
                if (static_cast<int>(stack.size()) + height[child] > maxDepth)
                    return false;
                f.best = std::max(f.best, height[child]);
                continue;
            }
            if (static_cast<int>(stack.size()) > maxDepth)
                return false;
            height[child] = -1;
            Frame next{child, {}};
            children(child, next.refs);
            stack.push_back(std::move(next));
            continue;
        }
        height[f.index] = f.best + 1;
        int h = height[f.index];
        stack.pop_back();
        if (!stack.empty())
            stack.back().best = std::max(stack.back().best, h);
    }
    return true;
}

plist_t toPlist(const Value& value, int depth) {
    if (depth > maxDepth)
        return nullptr;
    switch (value.type()) {
    case Value::Type::Null:
        return nullptr;
    case Value::Type::Bool:
        return plist_new_bool(*value.asBool() ? 1 : 0);
    case Value::Type::Integer:
        return plist_new_uint(static_cast<std::uint64_t>(*value.asInteger()));
    case Value::Type::Real:
        return plist_new_real(*value.asReal());
    case Value::Type::String:
        return plist_new_string(value.asString()->c_str());
    case Value::Type::Data: {
        auto& d = *value.asData();
        return plist_new_data(reinterpret_cast<const char*>(d.bytes()), d.size());
    }
    case Value::Type::Date: {
        double t = value.asDate()->secondsSince1970 - Date::referenceDateOffset;
        auto sec = static_cast<std::int32_t>(t);
        return plist_new_date(sec, static_cast<std::int32_t>((t - sec) * 1e6));
    }
    case Value::Type::Array: {
        PlistPtr array(plist_new_array());
        for (auto& item : *value.asArray()) {
            plist_t node = toPlist(item, depth + 1);
            if (!node)
                return nullptr;
            plist_array_append_item(array.get(), node);
        }
        return array.release();
    }
    case Value::Type::Dictionary: {
        PlistPtr dict(plist_new_dict());
        for (auto& [key, item] : *value.asDictionary()) {
            plist_t node = toPlist(item, depth + 1);
            if (!node)
                return nullptr;
            plist_dict_set_item(dict.get(), key.c_str(), node);
        }
        return dict.release();
    }
    }
    return nullptr;
}

} // namespace

namespace {

PlistPtr parseRoot(const Data& bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    bool binary = bytes.view().substr(0, 8) == "bplist00";
    if (binary ? !binaryNestingWithinLimit(bytes) : !xmlNestingWithinLimit(bytes.view()))
        return nullptr;
    plist_t root = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.bytes()), static_cast<std::uint32_t>(bytes.size()),
                      &root);
    return PlistPtr(root);
}

} // namespace

std::optional<Value> PropertyList::parse(const Data& bytes) {
    PlistPtr root = parseRoot(bytes);
    if (!root)
        return std::nullopt;
    Value value;
    if (!toValue(root.get(), value, 0))
        return std::nullopt;
    return value;
}

std::optional<std::vector<std::optional<std::string>>>
PropertyList::readArrayStringField(const std::string& path, const std::string& key) {
    auto bytes = FileManager::readFile(path);
    if (!bytes)
        return std::nullopt;
    PlistPtr root = parseRoot(*bytes);
    if (!root || plist_get_node_type(root.get()) != PLIST_ARRAY)
        return std::nullopt;
    std::uint32_t n = plist_array_get_size(root.get());
    std::vector<std::optional<std::string>> fields(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        plist_t element = plist_array_get_item(root.get(), i);
        if (plist_get_node_type(element) != PLIST_DICT)
            continue;
        plist_t field = plist_dict_get_item(element, key.c_str());
        if (!field || plist_get_node_type(field) != PLIST_STRING)
            continue;
        std::uint64_t length = 0;
        const char* s = plist_get_string_ptr(field, &length);
        if (s)
            fields[i] = std::string(s, length);
    }
    return fields;
}

std::optional<Value> PropertyList::readFile(const std::string& path) {
    auto bytes = FileManager::readFile(path);
    if (!bytes)
        return std::nullopt;
    return parse(*bytes);
}

std::optional<Value::Array> PropertyList::readArray(const std::string& path) {
    auto value = readFile(path);
    if (!value || !value->isArray())
        return std::nullopt;
    return std::move(*value->asArray());
}

std::optional<Value::Dictionary> PropertyList::readDictionary(const std::string& path) {
    auto value = readFile(path);
    if (!value || !value->isDictionary())
        return std::nullopt;
    return std::move(*value->asDictionary());
}

std::optional<std::string> PropertyList::toXml(const Value& value) {
    PlistPtr root(toPlist(value, 0));
    if (!root)
        return std::nullopt;
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    if (!xml)
        return std::nullopt;
    std::string text(xml, length);
    plist_to_xml_free(xml);
    return text;
}

bool PropertyList::writeFile(const std::string& path, const Value& value) {
    auto xml = toXml(value);
    return xml && FileManager::writeAtomically(path, xml->data(), xml->size());
}

} // namespace core
