#pragma once

#include "platform/core/URL.h"
#include "platform/services/chatpeer/ChatAppPeer.h"
#include "platform/services/wechat/Peer.h"
#include "platform/services/wechat/SendMessageRequest.h"
#include "platform/services/wechat/TextResponse.h"

#include <optional>
#include <string>
#include <vector>

namespace wechat {

// What WeChat's side knows, shared by Api and Peer (not part of the client's interface).
// Installed or not (set by tests, else the "WeChatInstalled" setting) and the registered app id are
// the chat-app side's.
struct PeerState : chatpeer::ChatAppPeer {
    PeerState() : ChatAppPeer({Peer::bundleIdentifier, Peer::outboxName, "WeChatInstalled"}) {}

    // Set by tests; none: the setting decides, as it does for installed.
    std::optional<bool> apiSupported;
    std::vector<SendMessageRequest> outbox;
    std::vector<TextResponse> responses;
    int openCount = 0;

    static PeerState& shared();
    bool isApiSupported() const { return apiSupported.value_or(standsInForInstalledApp()); }
    // Whether WeChat would take a message or an answer now.
    bool accepts() const { return appId && isInstalled() && isApiSupported(); }
    // Whether the URL is "<registered appid>://<host>" with no path or fragment; schemes and
    // hosts compare without regard to case, as URLs do.
    bool isAppUrl(const core::URL& url, std::string_view host) const;
    // WeChat takes a message, takes an answer or is opened, and comes to the front.
    void takeMessage(const SendMessageRequest& request);
    void takeResponse(const TextResponse& response);
    void open();
};

} // namespace wechat
