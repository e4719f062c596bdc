#include "platform/services/qq/Peer.h"

#include "platform/core/Strings.h"
#include "platform/services/qq/PeerState.h"

namespace qq {

namespace {

std::string escaped(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> appUrl(std::string_view hostAndQuery) {
    auto& state = PeerState::shared();
    if (!state.appId)
        return std::nullopt;
    return "tencent" + *state.appId + "://" + std::string(hostAndQuery);
}

} // namespace

PeerState& PeerState::shared() {
    static PeerState state;
    return state;
}

bool PeerState::isAppUrl(const net::URL& url, std::string_view host) const {
    if (!appId || !url.host())
        return false;
    return core::Strings::lowercase(url.scheme()) == core::Strings::lowercase("tencent" + *appId) &&
           core::Strings::lowercase(*url.host()) == host;
}

void Peer::reset() {
    PeerState::shared() = PeerState();
}

void Peer::setQQInstalled(bool installed) {
    PeerState::shared().qqInstalled = installed;
}
void Peer::setQZoneInstalled(bool installed) {
    PeerState::shared().qzoneInstalled = installed;
}
void Peer::setQQSupportsSingleSignOn(bool supported) {
    PeerState::shared().qqSingleSignOn = supported;
}
void Peer::setQZoneSupportsSingleSignOn(bool supported) {
    PeerState::shared().qzoneSingleSignOn = supported;
}
void Peer::setNextResultCode(std::int32_t code) {
    PeerState::shared().nextResultCode = code;
}
void Peer::setUserInfoResponse(ApiResponse response) {
    PeerState::shared().userInfoResponse = std::move(response);
}

const std::vector<Peer::Delivery>& Peer::outbox() {
    return PeerState::shared().outbox;
}
std::optional<Peer::AuthorizationRequest> Peer::lastAuthorizationRequest() {
    return PeerState::shared().authorization;
}
int Peer::userInfoRequestCount() {
    return PeerState::shared().userInfoRequests;
}
std::optional<std::string> Peer::registeredAppId() {
    return PeerState::shared().appId;
}

std::optional<std::string> Peer::sendReplyUrl(std::optional<std::string> errorDescription,
                                              std::int32_t type) {
    std::string query = "response?type=" + std::to_string(type);
    if (errorDescription)
        query += "&description=" + escaped(*errorDescription);
    return appUrl(query);
}

std::optional<std::string> Peer::requestUrl(std::int32_t type) {
    return appUrl("request?type=" + std::to_string(type));
}

std::optional<std::string> Peer::loginSucceededUrl(const std::string& accessToken, const std::string& openId,
                                                   std::int64_t expiresInSeconds) {
    return appUrl("login?result=ok&access_token=" + escaped(accessToken) + "&openid=" + escaped(openId) +
                  "&expires_in=" + std::to_string(expiresInSeconds));
}

std::optional<std::string> Peer::loginCancelledUrl() {
    return appUrl("login?result=cancel");
}
std::optional<std::string> Peer::loginFailedUrl() {
    return appUrl("login?result=fail");
}

} // namespace qq
