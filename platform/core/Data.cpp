/*
 * Builds shared byte buffers by moving or copying bytes in, and compares them by content, not by
 * whether they share storage.
 */
#include "platform/core/Data.h"

#include <algorithm>

namespace core {

Data::Data(std::vector<std::uint8_t> bytes)
    : m_bytes(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))) {}

Data::Data(const void* bytes, std::size_t length) {
    auto* first = static_cast<const std::uint8_t*>(bytes);
    m_bytes = std::make_shared<const std::vector<std::uint8_t>>(first, first + length);
}

Data Data::fromString(std::string_view text) {
    return Data(text.data(), text.size());
}

bool Data::operator==(const Data& other) const {
    // A default Data compares equal to any empty one.
    return size() == other.size() && std::equal(begin(), end(), other.begin());
}

} // namespace core
