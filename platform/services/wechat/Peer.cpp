/*
 * Keeps WeChat's side of the exchange in one shared PeerState and builds the URLs with which
 * WeChat returns to the registered app. Peer's static calls read and set that state. PeerState's
 * take and open methods record what WeChat received, then come forward with a reply URL. Every URL
 * starts from the registered app id, so before an id is registered each URL builder answers none.
 */
#include "platform/services/wechat/Peer.h"

#include "platform/core/History.h"
#include "platform/core/Strings.h"
#include "platform/core/URL.h"
#include "platform/services/wechat/PeerState.h"

#include <type_traits>

namespace wechat {

namespace {

std::optional<std::string> appUrl(std::string_view hostAndQuery) {
    auto& state = PeerState::shared();
    if (!state.appId)
        return std::nullopt;
    return *state.appId + "://" + std::string(hostAndQuery);
}

void appendParameter(std::string& query, std::string_view name, const std::optional<std::string>& value) {
    // An absent value adds nothing. A present one, even an empty one, adds "&name=" and the
    // percent-encoded value, so parameters follow the leading type parameter in call order.
    if (value)
        query.append("&").append(name).append("=").append(core::URL::percentEncoded(*value));
}

std::optional<std::string> replyUrl(std::string_view type, std::int32_t code,
                                    const std::optional<std::string>& text) {
    // Code 0 (success) with no text gives "response?type=send&code=0". A negative code keeps its
    // minus sign.
    std::string query = "response?type=" + std::string(type) + "&code=" + std::to_string(code);
    appendParameter(query, "text", text);
    return appUrl(query);
}

std::string_view kindName(const SendMessageRequest& request) {
    // Text-only requests and requests without a media message count as text. A message whose
    // object is still monostate falls through to "media".
    if (request.textOnly || !request.message)
        return "text";
    return std::visit(
        [](const auto& object) -> std::string_view {
            using Object = std::decay_t<decltype(object)>;
            if constexpr (std::is_same_v<Object, EmoticonObject>)
                return "emoticon";
            else if constexpr (std::is_same_v<Object, ImageObject>)
                return "image";
            else if constexpr (std::is_same_v<Object, AppExtendObject>)
                return "appExtend";
            else if constexpr (std::is_same_v<Object, MusicObject>)
                return "music";
            else
                return "media";
        },
        request.message->mediaObject());
}

std::optional<core::Data> contentOf(const SendMessageRequest& request) {
    if (request.textOnly || !request.message)
        return std::nullopt;
    // Only stickers and images carry bytes into the shape; every other object gives none.
    if (auto* emoticon = std::get_if<EmoticonObject>(&request.message->mediaObject()))
        return emoticon->emoticonData;
    if (auto* image = std::get_if<ImageObject>(&request.message->mediaObject()))
        return image->imageData;
    return std::nullopt;
}

chatpeer::ChatAppPeer::MessageShape shapeOf(const SendMessageRequest& request) {
    chatpeer::ChatAppPeer::MessageShape shape;
    shape.kind = kindName(request);
    // Only the timeline scene (1) is called timeline. Chat (0), and any other value, counts as
    // session.
    shape.scene = request.scene == SendMessageRequest::timelineScene ? "timeline" : "session";
    shape.content = contentOf(request);
    if (request.message && request.message->thumbData())
        shape.thumbnailByteCount = request.message->thumbData()->size();
    return shape;
}

} // namespace

PeerState& PeerState::shared() {
    // A function-local static, built on first use and shared by Api and Peer.
    static PeerState state;
    return state;
}

void PeerState::takeMessage(const SendMessageRequest& request) {
    core::appendKeepingLast(outbox, request, Peer::recordLimit);
    // Records the whole request, passes its shape to the chat-app side, then comes forward with a
    // success verdict (code 0). That URL is none when no app is registered.
    keep(shapeOf(request));
    comeForward(Peer::sendReplyUrl(0));
}

void PeerState::takeResponse(const TextResponse& response) {
    core::appendKeepingLast(responses, response, Peer::recordLimit);
    // An answer gets no verdict; WeChat only comes forward with its launch request.
    comeForward(Peer::launchRequestUrl());
}

void PeerState::open() {
    ++openCount;
    comeForward(Peer::launchRequestUrl());
}

bool PeerState::isAppUrl(const core::URL& url, std::string_view host) const {
    // The query is not examined here. Only the URL's host is lowercased, so callers must pass host
    // already in lowercase, such as "response".
    if (!appId || !url.host() || !url.path().empty() || url.fragment())
        return false;
    return core::Strings::lowercase(url.scheme()) == core::Strings::lowercase(*appId) &&
           core::Strings::lowercase(*url.host()) == host;
}

void Peer::resetForTesting() {
    // Assigns over the one shared object, so references taken from outbox() and responses() stay
    // valid and now see empty lists.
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

bool Peer::returnToApp(std::string_view url) {
    return PeerState::shared().returnToApp(url);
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
