#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTargets.h"
#include "platform/core/Json.h"
#include "platform/core/Path.h"
#include "platform/core/PropertyList.h"
#include "platform/core/StringTable.h"
#include "platform/core/Strings.h"

namespace fuzzing {

namespace {

core::Data bytesOf(const std::uint8_t* data, std::size_t size) {
    return core::Data(data, size);
}

} // namespace

// XML and binary property lists. Whatever is read can be written, and what is written reads
// back: a value that could not be read again would be lost at the next save.
int propertyList(const std::uint8_t* data, std::size_t size) {
    auto value = core::PropertyList::parse(bytesOf(data, size));
    if (!value)
        return 0;
    (void)value->description();
    if (auto xml = core::PropertyList::toXml(*value))
        FUZZ_CHECK(core::PropertyList::parse(core::Data::fromString(*xml)));
    return 0;
}

// The catalogue's reader of its pack list (info.plist): each element's "name", taken only when it
// names a folder inside the packs folder.
int packList(const std::uint8_t* data, std::size_t size) {
    auto names = core::PropertyList::parseArrayStringField(bytesOf(data, size), "name");
    if (!names)
        return 0;
    for (auto& name : *names)
        if (name && core::Path::isPlainComponent(*name))
            FUZZ_CHECK(name->find('/') == std::string::npos && *name != ".." && !name->empty());
    return 0;
}

int json(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto value = core::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (value)
        FUZZ_CHECK(value->isArray() || value->isDictionary());
    else
        FUZZ_CHECK(!error.empty());
    return 0;
}

// String tables. A table read from UTF-8 text holds UTF-8 text, escapes included.
int stringTable(const std::uint8_t* data, std::size_t size) {
    auto bytes = bytesOf(data, size);
    auto table = core::StringTable::parse(bytes);
    if (!table)
        return 0;
    bool utf16 = size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF));
    if (!utf16 && core::Strings::isValidUtf8(bytes.view()))
        for (auto& [key, value] : table->entries())
            FUZZ_CHECK(core::Strings::isValidUtf8(key) && core::Strings::isValidUtf8(value));
    return 0;
}

} // namespace fuzzing
