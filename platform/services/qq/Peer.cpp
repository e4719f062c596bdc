/*
 * Implements QQ's side: the shared PeerState singleton, the schemes through which the app is
 * reached, the recording of sends, and the URLs QQ returns with. Both schemes come from the
 * registered app id, so before registration no URL can be built and isAppUrl answers false. A send
 * answered Sent is summarised as a ChatAppPeer message shape and kept, appended to the bounded
 * outbox, and followed by a send-reply URL brought forward; other sends are only appended. Peer's
 * static setters and getters all work on the same PeerState instance.
 */
#include "platform/services/qq/Peer.h"

#include "platform/core/History.h"
#include "platform/core/Strings.h"
#include "platform/core/URL.h"
#include "platform/services/qq/Api.h"
#include "platform/services/qq/PeerState.h"

#include <charconv>
#include <cstdio>

namespace qq {

namespace {

// QQ comes back through two schemes: "tencent<app id>" after a log-in, and "QQ<app id in eight
// hexadecimal digits>" after a message.
std::optional<std::string> tencentScheme() {
    // Without a registered id there is no scheme, and every URL built from it is nullopt.
    auto& state = PeerState::shared();
    if (!state.appId)
        return std::nullopt;
    return "tencent" + *state.appId;
}

std::optional<std::string> qqScheme() {
    auto& state = PeerState::shared();
    if (!state.appId)
        return std::nullopt;
    // The id must consist only of decimal digits and fit in 32 bits. For example, "100" gives
    // "QQ00000064", while "12a" or anything above 4294967295 gives no scheme.
    std::uint64_t number = 0;
    auto [end, error] =
        std::from_chars(state.appId->data(), state.appId->data() + state.appId->size(), number);
    if (error != std::errc() || end != state.appId->data() + state.appId->size() || number > 0xFFFFFFFFu)
        return std::nullopt;
    // Sixteen bytes hold the eight digits of any value up to 0xFFFFFFFF plus the terminator.
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08llX", static_cast<unsigned long long>(number));
    return "QQ" + std::string(hex);
}

std::optional<std::string> appUrl(const std::optional<std::string>& scheme, std::string_view hostAndQuery) {
    if (!scheme)
        return std::nullopt;
    return *scheme + "://" + std::string(hostAndQuery);
}

std::string_view kindName(const SendMessageRequest& request) {
    if (std::holds_alternative<TextObject>(request.content))
        return "text";
    if (std::holds_alternative<ImageObject>(request.content))
        return "image";
    // Content that is neither text nor an image is a MediaObject, since the variant has only these
    // three alternatives.
    switch (std::get<MediaObject>(request.content).kind) {
    case MediaObject::Kind::Audio:
        return "audio";
    case MediaObject::Kind::Video:
        return "video";
    case MediaObject::Kind::News:
        break;
    }
    // News breaks out of the switch to reach this return.
    return "news";
}

chatpeer::ChatAppPeer::MessageShape shapeOf(const Peer::Delivery& delivery) {
    chatpeer::ChatAppPeer::MessageShape shape;
    shape.kind = kindName(delivery.request);
    shape.scene = delivery.destination == Peer::Destination::QZone ? "qzone" : "qq";
    // Only images give the content bytes; media gives just its preview size when it has a preview,
    // and text gives neither.
    if (auto* image = std::get_if<ImageObject>(&delivery.request.content)) {
        shape.content = image->data;
        shape.thumbnailByteCount = image->previewData.size();
    } else if (auto* media = std::get_if<MediaObject>(&delivery.request.content);
               media && media->previewData) {
        shape.thumbnailByteCount = media->previewData->size();
    }
    return shape;
}

} // namespace

PeerState& PeerState::shared() {
    static PeerState state;
    return state;
}

void PeerState::takeDelivery(Peer::Delivery delivery) {
    bool taken = delivery.resultCode == Api::Sent;
    // The shape is taken before the delivery is moved into the outbox, because shapeOf reads the
    // delivery.
    if (taken)
        keep(shapeOf(delivery));
    // Past recordLimit the oldest entries go, keeping the latest sends.
    core::appendKeepingLast(outbox, std::move(delivery), Peer::recordLimit);
    if (taken)
        comeForward(Peer::sendReplyUrl());
}

bool PeerState::isAppUrl(const core::URL& url, std::string_view host) const {
    if (!appId || !url.host())
        return false;
    // Either scheme form matches, ignoring case, so "qq00000064" matches "QQ00000064".
    std::string scheme = core::Strings::lowercase(url.scheme());
    auto qq = qqScheme();
    // Dereferencing is valid here because appId was checked above.
    bool ours = scheme == core::Strings::lowercase(*tencentScheme()) ||
                (qq && scheme == core::Strings::lowercase(*qq));
    return ours && core::Strings::lowercase(*url.host()) == host;
}

void Peer::resetForTesting() {
    // Assigns a newly constructed state, which clears the outbox, counters, registration, forced
    // code and authorizing session.
    PeerState::shared() = PeerState();
}

bool Peer::returnToApp(std::string_view url) {
    return PeerState::shared().returnToApp(url);
}

void Peer::setQQInstalled(bool installed) {
    PeerState::shared().installed = installed;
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
        query += "&description=" + core::URL::percentEncoded(*errorDescription);
    return appUrl(qqScheme(), query);
}

std::optional<std::string> Peer::requestUrl(std::int32_t type) {
    return appUrl(qqScheme(), "request?type=" + std::to_string(type));
}

std::optional<std::string> Peer::loginSucceededUrl(const std::string& accessToken, const std::string& openId,
                                                   std::int64_t expiresInSeconds) {
    return appUrl(tencentScheme(), "login?result=ok&access_token=" + core::URL::percentEncoded(accessToken) +
                                       "&openid=" + core::URL::percentEncoded(openId) +
                                       "&expires_in=" + std::to_string(expiresInSeconds));
}

std::optional<std::string> Peer::loginCancelledUrl() {
    return appUrl(tencentScheme(), "login?result=cancel");
}
std::optional<std::string> Peer::loginFailedUrl() {
    return appUrl(tencentScheme(), "login?result=fail");
}

} // namespace qq
