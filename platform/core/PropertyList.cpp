#include "platform/core/PropertyList.h"

#include "platform/core/FileManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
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

std::uint64_t readBigEndian(const std::uint8_t* p, std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

// The dates a property list can hold both ways: the XML form writes four-digit years, 0001-01-01
// to 9999-12-31, in whole seconds. A binary list could hold any double, but a date beyond these
// could not be written back, so it is refused on reading rather than lost at the next save.
constexpr double earliestDate = -62135596800.0; // since 1970
constexpr double endOfLatestDate = 253402300800.0;

// A date's seconds since 2001, in full. libplist keeps a date as a double but hands it out only
// as 32-bit seconds (1933 to 2069), so the date goes through its binary form, which holds the
// double as written: "bplist00", the object 0x33 and 8 big-endian bytes, an offset table and a
// 32-byte trailer. None for a date outside the years 1 to 9999.
std::optional<double> dateSeconds(plist_t node) {
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(node, &bytes, &length);
    std::unique_ptr<char, void (*)(char*)> owned(bytes, plist_to_bin_free);
    if (!bytes || length < 8 + 9 + 32)
        return std::nullopt;
    auto* b = reinterpret_cast<const std::uint8_t*>(bytes);
    const std::uint8_t* trailer = b + length - 32;
    std::size_t offsetSize = trailer[6];
    std::uint64_t top = readBigEndian(trailer + 16, 8), table = readBigEndian(trailer + 24, 8);
    if (offsetSize == 0 || offsetSize > 8 || top != 0 || table + offsetSize > length - 32)
        return std::nullopt;
    std::uint64_t at = readBigEndian(b + table, offsetSize);
    if (at + 9 > length - 32 || b[at] != 0x33)
        return std::nullopt;
    auto seconds = std::bit_cast<double>(readBigEndian(b + at + 1, 8));
    double since1970 = seconds + Date::referenceDateOffset;
    if (!(since1970 >= earliestDate && since1970 < endOfLatestDate))
        return std::nullopt;
    return seconds;
}

// The reverse: a date node holding the double itself, made from its binary form.
plist_t newDate(double secondsSinceReference) {
    std::uint8_t bytes[8 + 9 + 1 + 32] = {'b', 'p', 'l', 'i', 's', 't', '0', '0', 0x33};
    auto bits = std::bit_cast<std::uint64_t>(secondsSinceReference);
    for (int i = 0; i < 8; ++i)
        bytes[9 + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    bytes[17] = 8; // the offset table: the one object starts at byte 8
    std::uint8_t* trailer = bytes + 18;
    trailer[6] = 1;   // offset size
    trailer[7] = 1;   // reference size
    trailer[15] = 1;  // one object
    trailer[31] = 17; // the offset table's own offset
    plist_t node = nullptr;
    plist_from_bin(reinterpret_cast<const char*>(bytes), sizeof bytes, &node);
    return node;
}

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
        auto seconds = dateSeconds(node);
        if (!seconds)
            return false;
        out = Value(Date{*seconds + Date::referenceDateOffset});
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

// The object table of a binary property list, read only as far as the checks before libplist
// need: each object's marker and count, the references of containers, NULs in strings.
class BinaryObjectTable {
public:
    // None when the trailer does not describe a table that fits in the bytes; libplist refuses
    // such input itself.
    static std::optional<BinaryObjectTable> read(const Data& bytes) {
        BinaryObjectTable t;
        t.m_bytes = bytes.bytes();
        t.m_size = bytes.size();
        if (t.m_size < 8 + 32)
            return std::nullopt;
        const std::uint8_t* trailer = t.m_bytes + t.m_size - 32;
        t.m_offsetSize = trailer[6];
        t.m_refSize = trailer[7];
        t.m_count = readBigEndian(trailer + 8, 8);
        t.m_top = readBigEndian(trailer + 16, 8);
        t.m_tableOffset = readBigEndian(trailer + 24, 8);
        if (t.m_offsetSize == 0 || t.m_offsetSize > 8 || t.m_refSize == 0 || t.m_refSize > 8 ||
            t.m_count == 0 || t.m_top >= t.m_count || t.m_tableOffset >= t.m_size ||
            t.m_count > (t.m_size - t.m_tableOffset) / t.m_offsetSize)
            return std::nullopt;
        t.m_nul.assign(t.m_count, -1);
        return t;
    }

    std::uint64_t count() const { return m_count; }
    std::uint64_t top() const { return m_top; }

    // The references of a container object into out (none for other objects); false for a
    // dictionary whose keys libplist cannot take.
    bool children(std::uint64_t index, std::vector<std::uint64_t>& out) {
        out.clear();
        auto h = headerAt(index);
        if (!h || (h->kind != 0xA && h->kind != 0xC && h->kind != 0xD))
            return true;
        std::uint64_t n = h->kind == 0xD ? h->count * 2 : h->count;
        if (h->count > m_size || n > (m_size - h->body) / m_refSize)
            return true;
        for (std::uint64_t i = 0; i < n; ++i) {
            std::uint64_t ref = readBigEndian(m_bytes + h->body + i * m_refSize, m_refSize);
            if (ref >= m_count)
                continue;
            if (h->kind == 0xD && i < h->count && holdsNul(ref))
                return false;
            out.push_back(ref);
        }
        return true;
    }

private:
    // An object's marker and its count (bytes, units or references), with where its body starts.
    struct Header {
        std::uint8_t kind;
        std::uint64_t count;
        std::size_t body;
    };

    std::optional<std::size_t> objectAt(std::uint64_t index) const {
        std::uint64_t offset = readBigEndian(m_bytes + m_tableOffset + index * m_offsetSize, m_offsetSize);
        if (offset >= m_size - 32)
            return std::nullopt;
        return static_cast<std::size_t>(offset);
    }

    std::optional<Header> headerAt(std::uint64_t index) const {
        auto offset = objectAt(index);
        if (!offset)
            return std::nullopt;
        std::uint8_t marker = m_bytes[*offset];
        Header h{static_cast<std::uint8_t>(marker >> 4), marker & 0xFu, *offset + 1};
        if (h.count == 0xF) {
            if (h.body >= m_size || (m_bytes[h.body] >> 4) != 1)
                return std::nullopt;
            std::size_t intSize = std::size_t{1} << (m_bytes[h.body] & 0x3);
            if (h.body + 1 + intSize > m_size)
                return std::nullopt;
            h.count = readBigEndian(m_bytes + h.body + 1, intSize);
            h.body += 1 + intSize;
        }
        return h;
    }

    // An ASCII (0x5) or UTF-16 (0x6) string with a NUL in it; each object is looked at once.
    bool holdsNul(std::uint64_t index) {
        if (m_nul[index] >= 0)
            return m_nul[index] == 1;
        m_nul[index] = 0;
        auto h = headerAt(index);
        if (!h || (h->kind != 0x5 && h->kind != 0x6))
            return false;
        std::size_t unit = h->kind == 0x6 ? 2 : 1;
        if (h->count > (m_size - h->body) / unit)
            return false;
        for (std::uint64_t i = 0; i < h->count; ++i)
            if (readBigEndian(m_bytes + h->body + i * unit, unit) == 0)
                return (m_nul[index] = 1) == 1;
        return false;
    }

    const std::uint8_t* m_bytes = nullptr;
    std::size_t m_size = 0;
    std::size_t m_offsetSize = 0;
    std::size_t m_refSize = 0;
    std::uint64_t m_count = 0;
    std::uint64_t m_top = 0;
    std::uint64_t m_tableOffset = 0;
    std::vector<std::int8_t> m_nul; // per object: -1 not looked at, 0 no NUL, 1 a NUL
};

// Whether the containers reachable from the top nest no deeper than the limit, refer to no object
// they contain and have keys libplist can take. Heights by an iterative post-order walk, since the
// input chooses the depth; 0 unvisited, -1 in progress.
bool containersAcceptable(BinaryObjectTable& table) {
    std::vector<int> height(table.count(), 0);
    struct Frame {
        std::uint64_t index;
        std::vector<std::uint64_t> refs;
        std::size_t next = 0;
        int best = 0;
    };
    std::vector<Frame> stack;
    stack.push_back({table.top(), {}});
    if (!table.children(table.top(), stack.back().refs))
        return false;
    height[table.top()] = -1;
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
            if (!table.children(child, next.refs))
                return false;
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

// Whether libplist may be given a binary property list: its containers nest no deeper than the
// limit and refer to no object they contain, and no dictionary key holds a NUL (libplist aborts on
// reading such a key). Anything else malformed is left to libplist, which refuses it.
bool binaryStructureAcceptable(const Data& bytes) {
    auto table = BinaryObjectTable::read(bytes);
    return !table || containersAcceptable(*table);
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
        double t = std::floor(value.asDate()->secondsSince1970);
        if (!(t >= earliestDate && t < endOfLatestDate))
            return nullptr;
        return newDate(t - Date::referenceDateOffset);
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

// libplist writes years before 1000 with fewer than four digits, which other readers refuse.
void padDateYears(std::string& xml) {
    constexpr std::string_view tag = "<date>";
    for (std::size_t at = xml.find(tag); at != std::string::npos; at = xml.find(tag, at + 1)) {
        std::size_t year = at + tag.size();
        std::size_t dash = xml.find('-', year);
        if (dash != std::string::npos && dash - year < 4)
            xml.insert(year, 4 - (dash - year), '0');
    }
}

} // namespace

namespace {

PlistPtr parseRoot(const Data& bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    bool binary = bytes.view().substr(0, 8) == "bplist00";
    if (binary ? !binaryStructureAcceptable(bytes) : !xmlNestingWithinLimit(bytes.view()))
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
PropertyList::readArrayStringField(const std::string& path, const std::string& key, std::size_t limit) {
    auto bytes = FileManager::readFile(path, limit);
    if (!bytes)
        return std::nullopt;
    return parseArrayStringField(*bytes, key);
}

std::optional<std::vector<std::optional<std::string>>>
PropertyList::parseArrayStringField(const Data& bytes, const std::string& key) {
    PlistPtr root = parseRoot(bytes);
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

std::optional<Value> PropertyList::readFile(const std::string& path, std::size_t limit) {
    auto bytes = FileManager::readFile(path, limit);
    if (!bytes)
        return std::nullopt;
    return parse(*bytes);
}

std::optional<Value::Array> PropertyList::readArray(const std::string& path, std::size_t limit) {
    auto value = readFile(path, limit);
    if (!value || !value->isArray())
        return std::nullopt;
    return std::move(*value->asArray());
}

std::optional<Value::Dictionary> PropertyList::readDictionary(const std::string& path, std::size_t limit) {
    auto value = readFile(path, limit);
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
    padDateYears(text);
    return text;
}

bool PropertyList::writeFile(const std::string& path, const Value& value) {
    auto xml = toXml(value);
    return xml && FileManager::writeAtomically(path, xml->data(), xml->size());
}

} // namespace core
