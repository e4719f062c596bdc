#pragma once

#include <optional>
#include <string>

namespace wechat {

// The app's answer to WeChat's request for content: a text.
struct TextResponse {
    std::optional<std::string> text;
    bool textOnly = false;

    bool operator==(const TextResponse&) const = default;
};

} // namespace wechat
