/*
 * Checks each send against the shared QQ state, records it, and turns QQ's return URLs into
 * delegate calls. sendToQQ and sendToQZone both go through one helper that picks a result code,
 * hands the send and its code to PeerState::takeDelivery, and returns the code. handleUrl takes
 * only "response" or "request" URLs of the registered app that carry an integer type, and calls
 * the matching delegate method before it returns true.
 */
#include "platform/services/qq/Api.h"

#include "platform/core/Strings.h"
#include "platform/services/qq/PeerState.h"

#include <charconv>

namespace qq {

namespace {

// The checks run in order and the first match decides. A code from setNextResultCode wins even
// over an unregistered app; then come registration, installation, the QZone content rules and an
// image without bytes. For example, text sent to QZone while QQ is not installed answers
// NotInstalled, not QZoneTakesNoTextAlone.
std::int32_t send(Peer::Destination destination, const SendMessageRequest& request) {
    auto& state = PeerState::shared();
    std::int32_t code = Api::Sent;
    if (state.nextResultCode) {
        code = *state.nextResultCode;
        // Cleared so the forced code answers one send only.
        state.nextResultCode.reset();
    } else if (!state.appId) {
        code = Api::AppNotRegistered;
    } else if (!state.isInstalled()) {
        // QZone messages travel through the QQ app too.
        code = Api::NotInstalled;
    } else if (destination == Peer::Destination::QZone &&
               std::holds_alternative<TextObject>(request.content)) {
        code = Api::QZoneTakesNoTextAlone;
    } else if (destination == Peer::Destination::QZone &&
               std::holds_alternative<ImageObject>(request.content)) {
        code = Api::QZoneTakesNoImageAlone;
    } else if (auto* image = std::get_if<ImageObject>(&request.content); image && image->data.empty()) {
        code = Api::MissingContent;
    }
    // Rejected sends are recorded too, so the outbox shows the code each send was answered.
    state.takeDelivery({destination, request, code});
    return code;
}

} // namespace

std::int32_t Api::sendToQQ(const SendMessageRequest& request) {
    return send(Peer::Destination::QQ, request);
}

std::int32_t Api::sendToQZone(const SendMessageRequest& request) {
    return send(Peer::Destination::QZone, request);
}

bool Api::handleUrl(const core::URL& url, ApiDelegate& target) {
    auto& state = PeerState::shared();
    bool isResponse = state.isAppUrl(url, "response");
    // The request host is checked only when the URL is not a response.
    if (!isResponse && !state.isAppUrl(url, "request"))
        return false;
    auto items = url.queryItems();
    if (!items)
        return false;
    auto* typeText = core::URL::queryItem(*items, "type");
    // A missing or non-integer type rejects the URL even though its scheme and host matched, so
    // nothing reaches the target.
    auto type = typeText ? core::Strings::parseInteger<std::int32_t>(*typeText) : std::nullopt;
    if (!type)
        return false;
    if (isResponse) {
        ResponseFromQQ response{*type, std::nullopt};
        if (auto* description = core::URL::queryItem(*items, "description"))
            response.errorDescription = *description;
        target.didReceiveResponseFromQQ(response);
    } else {
        target.didReceiveRequestFromQQ(RequestFromQQ{*type});
    }
    return true;
}

} // namespace qq
