/*
 * Supplies the base engine's neutral behaviour: URL handlers report a URL as handled without
 * reading it, and the lifecycle hooks, login, sends and file writes do nothing. The client and
 * capability queries answer false, so a derived engine overrides only what its service offers. The
 * remaining methods read the stored fields, and the error text prefers a message placed in the
 * error's user information.
 */
#include "share/WBEngine.h"

#include "share/ShareNotice.h"

WBEngine::WBEngine() = default;

// Moves the three values in; every other field keeps its declared default, so the token is empty,
// the expiry is 0 and the type is 0.
WBEngine::WBEngine(std::optional<std::string> appKey, std::optional<std::string> appSecret,
                   std::optional<std::string> redirectURI)
    : m_appKey(std::move(appKey)), m_appSecret(std::move(appSecret)), m_redirectURI(std::move(redirectURI)) {}

WBEngine::~WBEngine() = default;

bool WBEngine::handleUrl(const core::URL&) {
    return true;
}
bool WBEngine::handleUrl_sourceApplication(const core::URL&, const std::optional<std::string>&) {
    return true;
}
void WBEngine::handleDidFinishLaunch() {}
void WBEngine::handleDidBecomeActive() {}
void WBEngine::handleWillTerminate() {}
std::string WBEngine::urlSchemeString() const {
    // An absent key yields just "WB_"; a key of "abc" yields "WB_abc".
    return "WB_" + m_appKey.value_or("");
}
void WBEngine::logInWithType(ShareType) {}
bool WBEngine::logOut() {
    return true;
}
bool WBEngine::isLoggedIn() const {
    // A token with expiry 0, or any negative expiry, counts as logged out; an empty-string token
    // still counts as present, since only presence is tested.
    return m_accessToken && m_expireTime > 0;
}

void WBEngine::sendWBWithNews_description_previewImage_linkUrl(const std::optional<std::string>&,
                                                               const std::optional<std::string>&,
                                                               const SharePreview&,
                                                               const std::optional<std::string>&) {}

void WBEngine::sendWBWithAudio_description_previewImage_audioUrl_linkUrl(const std::optional<std::string>&,
                                                                         const std::optional<std::string>&,
                                                                         const SharePreview&,
                                                                         const std::optional<std::string>&,
                                                                         const std::optional<std::string>&) {}

void WBEngine::sendWBWithVideo_description_previewImage_videoUrl_linkUrl(const std::optional<std::string>&,
                                                                         const std::optional<std::string>&,
                                                                         const SharePreview&,
                                                                         const std::optional<std::string>&,
                                                                         const std::optional<std::string>&) {}

void WBEngine::isFollowUserName(const std::optional<std::string>&) {}
void WBEngine::setFollowUserName(const std::optional<std::string>&) {}
void WBEngine::getUserInfo() {}
// The client and support queries below answer false until an engine overrides them, so the base
// engine reports no client, no SSO and no API.
bool WBEngine::isClientInstalled() {
    return false;
}
bool WBEngine::openClient() {
    return false;
}
bool WBEngine::isSupportSSOAuthorize() {
    return false;
}
bool WBEngine::isSupportApi() {
    return false;
}
void WBEngine::writeNameTofile(const std::optional<std::string>&) {}
void WBEngine::writeFollowTofile(bool) {}

std::string WBEngine::parseErrorcodeToStringWithError(const core::Error& error) {
    // A message stored under another type, such as a number, is passed over and the error's
    // description is used instead.
    if (auto* message = error.userInfo().find(ShareNotice::messageKey); message && message->isString())
        return *message->asString();
    return error.description();
}
