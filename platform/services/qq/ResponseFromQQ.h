#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qq {

// QQ's reply when it returns to the app, e.g. its verdict on a sent message.
struct ResponseFromQQ {
    // The type of QQ's reply to a send-message request.
    static constexpr std::int32_t sendMessageType = 2;

    std::int32_t type = 0;
    // Why it failed; none on success.
    std::optional<std::string> errorDescription;
};

} // namespace qq
