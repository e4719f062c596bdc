#pragma once

#include "platform/services/wechat/MediaMessage.h"

#include <memory>
#include <string_view>

namespace wechat {

// Something WeChat asks of the app when it opens the app's URL: content to send (the app answers
// with Api::sendResponse), to show a message it carries, or nothing more than to come forward.
struct RequestFromWeChat {
    enum class Kind { Content, ShowMessage, Launch };

    Kind kind = Kind::Launch;
    // The message to show; none for the other kinds.
    std::shared_ptr<const MediaMessage> message;

    // The name of the request's class, as WeChat's side calls it.
    std::string_view className() const {
        switch (kind) {
        case Kind::Content:
            return "ContentRequest";
        case Kind::ShowMessage:
            return "ShowMessageRequest";
        case Kind::Launch:
            break;
        }
        return "LaunchRequest";
    }
};

} // namespace wechat
