#pragma once

#include "platform/services/qq/RequestFromQQ.h"
#include "platform/services/qq/ResponseFromQQ.h"

namespace qq {

// The callback target of Api::handleUrl: what QQ says when it returns to the app. Called while
// handleUrl runs; each does nothing unless overridden.
class ApiDelegate {
public:
    virtual ~ApiDelegate() = default;

    virtual void didReceiveRequestFromQQ(const RequestFromQQ& request) { (void)request; }
    virtual void didReceiveResponseFromQQ(const ResponseFromQQ& response) { (void)response; }
    virtual void didReceiveOnlineStatusResponse(const ResponseFromQQ& response) { (void)response; }
};

} // namespace qq
