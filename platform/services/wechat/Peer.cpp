#include "platform/services/wechat/Peer.h"

#include "platform/core/Strings.h"
#include "platform/services/net/URL.h"
#include "platform/services/wechat/PeerState.h"

namespace wechat {

namespace {

std::optional<std::string> appUrl(std::string_view hostAndQuery) {
    auto& state = PeerState::shared();
    if (!state.appId)
        return std::nullopt;
    return *state.appId + "://" + std::string(hostAndQuery);
}

void appendParameter(std::string& query, std::string_view name, const std::optional<std::string>& value) {
    if (value)
        query += "&" + std::string(name) + "=" + net::URL::percentEncoded(*value);
}

std::optional<std::string> replyUrl(std::string_view type, std::int32_t code,
                                    const std::optional<std::string>& text) {
    std::string query = "response?type=" + std::string(type) + "&code=" + std::to_string(code);
    appendParameter(query, "text", text);
    return appUrl(query);
}

} // namespace

PeerState& PeerState::shared() {
    static PeerState state;
    return state;
}

bool PeerState::isAppUrl(const net::URL& url, std::string_view host) const {
    if (!appId || !url.host() || !url.path().empty() || url.fragment())
        return false;
    return core::Strings::lowercase(url.scheme()) == core::Strings::lowercase(*appId) &&
           core::Strings::lowercase(*url.host()) == host;
}

void Peer::reset() {
    PeerState::shared() = PeerState();
}

void Peer::setInstalled(bool installed) {
    PeerState::shared().installed = installed;
}

void Peer::setApiSupported(bool supported) {
    PeerState::shared().apiSupported = supported;
}

std::optional<std::string> Peer::registeredAppId() {
    return PeerState::shared().appId;
}

const std::vector<SendMessageRequest>& Peer::outbox() {
    return PeerState::shared().outbox;
}

const std::vector<TextResponse>& Peer::responses() {
    return PeerState::shared().responses;
}

int Peer::openCount() {
    return PeerState::shared().openCount;
}

std::optional<std::string> Peer::sendReplyUrl(std::int32_t code, const std::optional<std::string>& text) {
    return replyUrl("send", code, text);
}

std::optional<std::string> Peer::authorizationReplyUrl(std::int32_t code,
                                                       const std::optional<std::string>& text) {
    return replyUrl("auth", code, text);
}

std::optional<std::string> Peer::contentRequestUrl() {
    return appUrl("request?type=content");
}

std::optional<std::string> Peer::showMessageRequestUrl(const std::optional<std::string>& title,
                                                       const std::optional<std::string>& description,
                                                       const std::optional<std::string>& info) {
    std::string query = "request?type=show";
    appendParameter(query, "title", title);
    appendParameter(query, "description", description);
    appendParameter(query, "info", info);
    return appUrl(query);
}

std::optional<std::string> Peer::launchRequestUrl() {
    return appUrl("request?type=launch");
}

} // namespace wechat
