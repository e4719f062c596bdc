#pragma once

#include <optional>
#include <string>

namespace qq {

// Plain text for QQ.
struct TextObject {
    std::optional<std::string> text;

    bool operator==(const TextObject&) const = default;
};

} // namespace qq
