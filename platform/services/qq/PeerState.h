#pragma once

#include "platform/core/URL.h"
#include "platform/services/chatpeer/ChatAppPeer.h"
#include "platform/services/qq/Peer.h"

#include <memory>
#include <string_view>

namespace qq {

class LoginSession;

// What the QQ side knows, shared by the SDK classes and Peer (not part of the SDK's interface).
// Installed or not (set by tests, else the "QQInstalled" setting) and the registered app id are
// the chat-app side's.
struct PeerState : chatpeer::ChatAppPeer {
    PeerState() : ChatAppPeer({Peer::bundleIdentifier, Peer::outboxName, "QQInstalled"}) {}

    bool qzoneInstalled = false;
    bool qqSingleSignOn = false;
    bool qzoneSingleSignOn = false;
    std::optional<std::int32_t> nextResultCode;
    std::vector<Peer::Delivery> outbox;
    std::optional<Peer::AuthorizationRequest> authorization;
    std::weak_ptr<LoginSession> authorizingSession;
    ApiResponse userInfoResponse;
    int userInfoRequests = 0;

    static PeerState& shared();
    // Records a send and its code; a message QQ took brings QQ to the front.
    void takeDelivery(Peer::Delivery delivery);
    // Whether the URL is "tencent<registered appid>://<host>..."; schemes and hosts compare
    // without regard to case, as URLs do.
    bool isAppUrl(const core::URL& url, std::string_view host) const;
};

} // namespace qq
