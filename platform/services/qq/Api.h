#pragma once

#include "platform/core/URL.h"
#include "platform/services/qq/ApiDelegate.h"
#include "platform/services/qq/SendMessageRequest.h"

#include <cstdint>

namespace qq {

// Hands messages to QQ and QZone and reads what QQ says when it returns to the app.
//
// A send answers at once with a result code; QQ's verdict on a message that went out comes back
// later through the app's URL "tencent<appid>://response?type=<type>[&description=<why it
// failed>]". A request of QQ's arrives as "tencent<appid>://request?type=<type>".
class Api {
public:
    enum ResultCode : std::int32_t {
        Sent = 0,
        Failed = -1,
        NotInstalled = 1,
        Unsupported = 2,
        BadMessageType = 3,
        MissingContent = 4,
        BadContent = 5,
        AppNotRegistered = 6,
        QZoneTakesNoTextAlone = 10000,
        QZoneTakesNoImageAlone = 10001,
    };

    static std::int32_t sendToQQ(const SendMessageRequest& request);
    static std::int32_t sendToQZone(const SendMessageRequest& request);
    // Answers whether the URL was QQ's reply to this app; a reply or request it carries goes to
    // the target before this returns. A foreign or malformed URL is answered false, and nothing
    // is delivered.
    static bool handleUrl(const core::URL& url, ApiDelegate& target);
};

} // namespace qq
