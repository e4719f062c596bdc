/*
 * Connects the app to the peer held in PeerState. Outgoing calls check the shared state and hand
 * it a message, a response or an open. Incoming URLs go through handleOpenUrl: PeerState first
 * says whether the URL is the app's "response" or "request" URL; then the query is collected into
 * a map that refuses repeated names; then each kind admits only its own parameter names before its
 * record is filled. Any step that fails returns false, and the delegate is never called.
 */
#include "platform/services/wechat/Api.h"

#include "platform/core/Strings.h"
#include "platform/services/wechat/PeerState.h"

#include <charconv>
#include <initializer_list>
#include <map>

namespace wechat {

namespace {

using Parameters = std::map<std::string, std::string, std::less<>>;

// The URL's parameters when each appears once and all are among the allowed; none otherwise.
std::optional<Parameters> parameters(const core::URL& url) {
    // When queryItems cannot produce the items, the URL is refused as a whole.
    auto items = url.queryItems();
    if (!items)
        return std::nullopt;
    Parameters out;
    // emplace reports false for a name already present, so "type=send&type=auth" is refused rather
    // than letting either value win.
    for (auto& [name, value] : *items)
        if (!out.emplace(name, value).second)
            return std::nullopt;
    return out;
}

bool onlyThese(const Parameters& parameters, std::initializer_list<std::string_view> allowed) {
    for (auto& [name, value] : parameters) {
        bool known = false;
        for (auto a : allowed)
            known = known || name == a;
        if (!known)
            return false;
    }
    return true;
}

std::optional<std::string> lookup(const Parameters& parameters, std::string_view name) {
    auto found = parameters.find(name);
    if (found == parameters.end())
        return std::nullopt;
    return found->second;
}

std::optional<ResponseFromWeChat> response(const Parameters& parameters) {
    if (!onlyThese(parameters, {"type", "code", "text"}))
        return std::nullopt;
    auto type = lookup(parameters, "type");
    auto codeText = lookup(parameters, "code");
    // A code that does not parse as std::int32_t refuses the response, just as a missing type
    // does.
    auto code = codeText ? core::Strings::parseInteger<std::int32_t>(*codeText) : std::nullopt;
    if (!type || !code)
        return std::nullopt;
    ResponseFromWeChat response;
    // Only "send" and "auth" are known; any other type, even with a valid code, gives none.
    if (*type == "send")
        response.kind = ResponseFromWeChat::Kind::SendMessage;
    else if (*type == "auth")
        response.kind = ResponseFromWeChat::Kind::Authorization;
    else
        return std::nullopt;
    response.errorCode = *code;
    // text is optional, so errorString stays empty when it is absent.
    response.errorString = lookup(parameters, "text");
    return response;
}

std::optional<RequestFromWeChat> request(const Parameters& parameters) {
    auto type = lookup(parameters, "type");
    if (!type)
        return std::nullopt;
    RequestFromWeChat request;
    // Each kind checks its own allowed set, so "type=launch&title=x" is refused even though title
    // is allowed for "show".
    if (*type == "content" && onlyThese(parameters, {"type"})) {
        request.kind = RequestFromWeChat::Kind::Content;
    } else if (*type == "launch" && onlyThese(parameters, {"type"})) {
        request.kind = RequestFromWeChat::Kind::Launch;
    } else if (*type == "show" && onlyThese(parameters, {"type", "title", "description", "info"})) {
        request.kind = RequestFromWeChat::Kind::ShowMessage;
        auto message = std::make_shared<MediaMessage>();
        message->setTitle(lookup(parameters, "title"));
        message->setDescription(lookup(parameters, "description"));
        // Only when info is present does the message get an AppExtendObject carrying it, with the
        // second field left empty.
        if (auto info = lookup(parameters, "info"))
            message->setMediaObject(AppExtendObject{info, std::nullopt});
        request.message = std::move(message);
    } else {
        return std::nullopt;
    }
    return request;
}

// This is URL scheme syntax: "wx123" and "a+b.c" pass, while "1wx", "wx_1" and "" fail.
bool isScheme(std::string_view text) {
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (text.empty() || !letter(text[0]))
        return false;
    for (char c : text)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return false;
    return true;
}

} // namespace

bool Api::registerApp(const std::string& appId) {
    // An appId that could not serve as a URL scheme leaves the stored appId unchanged.
    if (!isScheme(appId))
        return false;
    PeerState::shared().appId = appId;
    return true;
}

bool Api::isInstalled() {
    return PeerState::shared().isInstalled();
}

bool Api::isApiSupported() {
    return PeerState::shared().isApiSupported();
}

bool Api::openApp() {
    auto& state = PeerState::shared();
    if (!state.isInstalled())
        return false;
    state.open();
    return true;
}

bool Api::sendRequest(const SendMessageRequest& request) {
    auto& state = PeerState::shared();
    // When accepts() is false, nothing is handed to the peer.
    if (!state.accepts())
        return false;
    state.takeMessage(request);
    return true;
}

bool Api::sendResponse(const TextResponse& response) {
    auto& state = PeerState::shared();
    if (!state.accepts())
        return false;
    state.takeResponse(response);
    return true;
}

bool Api::handleOpenUrl(const core::URL& url, ApiDelegate& target) {
    auto& state = PeerState::shared();
    bool isResponse = state.isAppUrl(url, "response");
    if (!isResponse && !state.isAppUrl(url, "request"))
        return false;
    auto items = parameters(url);
    if (!items)
        return false;
    // The delegate is called only after the whole URL has parsed, so a refused URL reaches it in
    // no part.
    if (isResponse) {
        auto parsed = response(*items);
        if (!parsed)
            return false;
        target.didReceiveResponse(*parsed);
    } else {
        auto parsed = request(*items);
        if (!parsed)
            return false;
        target.didReceiveRequest(*parsed);
    }
    return true;
}

} // namespace wechat
