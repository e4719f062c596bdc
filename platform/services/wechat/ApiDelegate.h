#pragma once

#include "platform/services/wechat/RequestFromWeChat.h"
#include "platform/services/wechat/ResponseFromWeChat.h"

namespace wechat {

// The callback target of Api::handleOpenUrl: what WeChat asks of the app, and what it answers.
class ApiDelegate {
public:
    virtual ~ApiDelegate() = default;

    virtual void didReceiveRequest(const RequestFromWeChat& request) = 0;
    virtual void didReceiveResponse(const ResponseFromWeChat& response) = 0;
};

} // namespace wechat
