#pragma once

#include "platform/services/net/URL.h"
#include "platform/services/wechat/SendMessageRequest.h"
#include "platform/services/wechat/TextResponse.h"

#include <optional>
#include <string>
#include <vector>

namespace wechat {

// What WeChat's side knows, shared by Api and Peer (not part of the client's interface).
struct PeerState {
    bool installed = false;
    bool apiSupported = false;
    std::optional<std::string> appId;
    std::vector<SendMessageRequest> outbox;
    std::vector<TextResponse> responses;
    int openCount = 0;

    static PeerState& shared();
    // Whether WeChat would take a message or an answer now.
    bool accepts() const { return appId && installed && apiSupported; }
    // Whether the URL is "<registered appid>://<host>" with no path or fragment; schemes and
    // hosts compare without regard to case, as URLs do.
    bool isAppUrl(const net::URL& url, std::string_view host) const;
};

} // namespace wechat
