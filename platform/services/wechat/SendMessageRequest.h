#pragma once

#include "platform/services/wechat/MediaMessage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace wechat {

// One message for WeChat: text alone (textOnly), or a media message; and where it goes.
struct SendMessageRequest {
    static constexpr std::int32_t chatScene = 0;
    static constexpr std::int32_t timelineScene = 1;

    std::optional<std::string> text;
    bool textOnly = false;
    std::shared_ptr<const MediaMessage> message;
    std::int32_t scene = chatScene;
};

} // namespace wechat
