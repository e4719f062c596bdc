/*
 * Keeps a QQ login's token, open identifier and expiry, and records authorisation and user-info
 * requests in the shared PeerState. create registers the app id there, and authorize marks the
 * session as the one awaiting a login URL. The static handleUrl later finds that session through a
 * weak pointer, fills in or ends the login, and calls its delegate. getUserInfo posts PeerState's
 * canned response to the main run loop, and the static installation and single sign-on queries
 * read PeerState flags.
 */
#include "platform/services/qq/LoginSession.h"

#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/services/qq/PeerState.h"

#include <charconv>
#include <chrono>

namespace qq {

namespace {

// Wall-clock seconds since the Unix epoch as a double; expiry dates are stored in the same unit,
// so isSessionValid compares them directly.
double secondsSince1970() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace

std::shared_ptr<LoginSession> LoginSession::create(std::string appId,
                                                   std::weak_ptr<SessionDelegate> delegate) {
    // Uses new because the constructor is private and std::make_shared could not call it; a
    // shared_ptr owner is needed for weak_from_this in authorize and getUserInfo.
    std::shared_ptr<LoginSession> session(new LoginSession(std::move(appId), std::move(delegate)));
    // Overwrites any earlier id, so sends and URL checks follow the session created last.
    PeerState::shared().appId = session->m_appId;
    return session;
}

LoginSession::LoginSession(std::string appId, std::weak_ptr<SessionDelegate> delegate)
    : m_appId(std::move(appId)), m_delegate(std::move(delegate)) {}

bool LoginSession::authorize(const std::vector<std::string>& permissions, AuthorizeVia via) {
    if (permissions.empty())
        return false;
    auto& state = PeerState::shared();
    // A later call replaces both the recorded request and the authorizing session, so only the
    // latest session receives the login URL.
    state.authorization = Peer::AuthorizationRequest{permissions, via == AuthorizeVia::WebBrowser};
    // Held weakly: if the session is destroyed while waiting, handleUrl answers false instead of
    // touching it.
    state.authorizingSession = weak_from_this();
    return true;
}

void LoginSession::logout(std::weak_ptr<SessionDelegate> target) {
    m_accessToken.reset();
    m_openId.reset();
    m_expirationDate.reset();
    // The login is cleared even when the target has expired; the target need not be the session's
    // own delegate.
    if (auto delegate = target.lock())
        delegate->sessionDidLogOut();
}

bool LoginSession::isSessionValid() const {
    // An empty token or identifier counts as absent, and an expiry equal to now is already
    // invalid.
    return m_accessToken && !m_accessToken->empty() && m_openId && !m_openId->empty() && m_expirationDate &&
           m_expirationDate->secondsSince1970 > secondsSince1970();
}

bool LoginSession::getUserInfo() {
    if (!isSessionValid())
        return false;
    auto& state = PeerState::shared();
    // Counted even if the callback is later dropped.
    ++state.userInfoRequests;
    // QQ answers later, as a server would.
    core::RunLoop::main().post([weak = weak_from_this(), response = state.userInfoResponse] {
        if (auto self = weak.lock())
            if (auto delegate = self->m_delegate.lock())
                delegate->didReceiveUserInfoResponse(response);
    });
    return true;
}

bool LoginSession::canHandleUrl(const core::URL& url) {
    return PeerState::shared().isAppUrl(url, "login");
}

bool LoginSession::handleUrl(const core::URL& url) {
    auto& state = PeerState::shared();
    if (!canHandleUrl(url))
        return false;
    auto session = state.authorizingSession.lock();
    auto items = url.queryItems();
    // With no session awaiting a login, even a well-formed login URL is refused.
    if (!session || !items)
        return false;
    auto* result = core::URL::queryItem(*items, "result");
    if (!result)
        return false;
    if (*result == "ok") {
        auto* token = core::URL::queryItem(*items, "access_token");
        auto* openId = core::URL::queryItem(*items, "openid");
        auto* expiresText = core::URL::queryItem(*items, "expires_in");
        // Any missing field leaves the authorizing session in place, so a complete URL can still
        // finish the login.
        if (!token || token->empty() || !openId || openId->empty() || !expiresText)
            return false;
        auto expires = core::Strings::parseInteger<std::int64_t>(*expiresText);
        // Zero or negative lifetimes are refused. For example, expires_in=7200 at 1000 seconds
        // stores an expiry of 8200.
        if (!expires || *expires <= 0)
            return false;
        std::int64_t expiresIn = *expires;
        // Cleared before the delegate runs, so a second login URL, even one opened from inside the
        // callback, finds no session.
        state.authorizingSession.reset();
        session->m_accessToken = *token;
        session->m_openId = *openId;
        session->m_expirationDate = core::Date{secondsSince1970() + static_cast<double>(expiresIn)};
        if (auto delegate = session->m_delegate.lock())
            delegate->sessionDidLogIn();
        return true;
    }
    // "cancel" calls sessionDidNotLogIn(true) and "fail" calls it with false; both end the
    // authorisation.
    if (*result == "cancel" || *result == "fail") {
        state.authorizingSession.reset();
        if (auto delegate = session->m_delegate.lock())
            delegate->sessionDidNotLogIn(*result == "cancel");
        return true;
    }
    // Any other result leaves the session waiting.
    return false;
}

bool LoginSession::isQQInstalled() {
    return PeerState::shared().isInstalled();
}
bool LoginSession::isQZoneInstalled() {
    return PeerState::shared().qzoneInstalled;
}
bool LoginSession::isQQSupportingSingleSignOn() {
    return PeerState::shared().qqSingleSignOn;
}
bool LoginSession::isQZoneSupportingSingleSignOn() {
    return PeerState::shared().qzoneSingleSignOn;
}

} // namespace qq
