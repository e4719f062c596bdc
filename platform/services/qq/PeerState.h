#pragma once

#include "platform/services/net/URL.h"
#include "platform/services/qq/Peer.h"

#include <memory>
#include <string_view>

namespace qq {

class LoginSession;

// What the QQ side knows, shared by the SDK classes and Peer (not part of the SDK's interface).
struct PeerState {
    // Set by tests; none: the "QQInstalled" setting decides (off when absent).
    std::optional<bool> qqInstalled;
    bool qzoneInstalled = false;
    bool qqSingleSignOn = false;
    bool qzoneSingleSignOn = false;
    std::optional<std::int32_t> nextResultCode;
    std::optional<std::string> appId;
    std::vector<Peer::Delivery> outbox;
    std::optional<Peer::AuthorizationRequest> authorization;
    std::weak_ptr<LoginSession> authorizingSession;
    ApiResponse userInfoResponse;
    int userInfoRequests = 0;

    static PeerState& shared();
    // Whether the running app's settings make this the user's QQ: installed, keeping what it
    // takes in the home's outbox and returning to the app by itself.
    static bool standsInForInstalledApp();
    bool isQQInstalled() const { return qqInstalled.value_or(standsInForInstalledApp()); }
    // Records a send and its code; a message QQ took brings QQ to the front.
    void takeDelivery(Peer::Delivery delivery);
    // Whether the URL is "tencent<registered appid>://<host>..."; schemes and hosts compare
    // without regard to case, as URLs do.
    bool isAppUrl(const net::URL& url, std::string_view host) const;
};

} // namespace qq
