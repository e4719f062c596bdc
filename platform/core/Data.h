#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// An immutable, shared byte buffer. Copies share the bytes, so passing a sticker's contents
// through several layers costs a reference count, not a copy.
class Data {
public:
    Data() = default;
    explicit Data(std::vector<std::uint8_t> bytes);
    Data(const void* bytes, std::size_t length);
    static Data fromString(std::string_view text);

    const std::uint8_t* bytes() const { return m_bytes ? m_bytes->data() : nullptr; }
    std::size_t size() const { return m_bytes ? m_bytes->size() : 0; }
    bool empty() const { return size() == 0; }
    std::string_view view() const { return {reinterpret_cast<const char*>(bytes()), size()}; }
    const std::uint8_t* begin() const { return bytes(); }
    const std::uint8_t* end() const { return bytes() + size(); }

    bool operator==(const Data& other) const;

private:
    std::shared_ptr<const std::vector<std::uint8_t>> m_bytes;
};

} // namespace core
