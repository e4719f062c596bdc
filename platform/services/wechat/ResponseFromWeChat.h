#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace wechat {

// WeChat's answer when it returns to the app: its verdict on a sent message, or on an
// authorisation.
struct ResponseFromWeChat {
    enum class Kind { SendMessage, Authorization };

    Kind kind = Kind::SendMessage;
    // 0 for success.
    std::int32_t errorCode = 0;
    std::optional<std::string> errorString;
};

} // namespace wechat
