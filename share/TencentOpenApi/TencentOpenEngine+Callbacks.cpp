/*
 * Receives the QQ SDK's login, send and interface callbacks and turns the few the engine needs
 * into delegate reports. A successful login copies the session's token, open id and expiry into
 * the engine before telling the delegate. QQ's reply to a send, a finished interface request and
 * the user-info answer each call labelNextReport first, then reportSuccess or reportFailure, so
 * the delegate can read from request() what the result belongs to. The rest only log, and the
 * interface answers also log the response's description.
 */
#include "platform/core/Log.h"
#include "share/ShareNotice.h"
#include "share/TencentOpenApi/TencentOpenEngine.h"

// What the QQ client SDK calls back. Those this engine has no use for are logged by name.

namespace {

void logUnhandled(const char* name) {
    core::log(" ------- %s --------", name);
}

void logResponse(const char* name, const qq::ApiResponse& response) {
    core::log(" ------- %s ------ response = %@ --", name, response.description());
}

} // namespace

void TencentOpenEngine::sessionDidLogIn() {
    setAccessToken(m_oauth->accessToken());
    // A session without an expiration date stores 0, which initWithAppKey_appSecret_redirectURI
    // later reads as no date to restore.
    setExpireTime(m_oauth->expirationDate() ? m_oauth->expirationDate()->secondsSince1970 : 0);
    setUserID(m_oauth->openId());
    // Holds a strong reference until return, because the delegate may drop its last reference to
    // the engine while it is being told.
    auto keepAlive = weak_from_this().lock();
    if (auto delegate = reportTarget())
        delegate->onEngineDidLogIn(*this);
}

void TencentOpenEngine::sessionDidNotLogIn(bool cancelled) {
    // The notice holds only reasonKey, 1 when the user cancelled and 0 otherwise; it has no
    // message, unlike the failures made by reportFailure.
    auto error = ShareNotice::failure(core::Value::Dictionary{{ShareNotice::reasonKey, cancelled ? 1 : 0}});
    auto keepAlive = weak_from_this().lock();
    if (auto delegate = reportTarget())
        delegate->onEngine_didFailToLogInWithError(*this, error);
}

void TencentOpenEngine::sessionDidNotLogInForNoNetwork() {
    core::log(" ------ %s -------", "-[TencentOpenEngine sessionDidNotLogInForNoNetwork]");
}

// Every interface request and response is accepted without being examined.
bool TencentOpenEngine::didReceiveInterfaceRequest(const core::Value&) {
    return true;
}

bool TencentOpenEngine::didReceiveInterfaceResponse(const core::Value&) {
    return true;
}

void TencentOpenEngine::didReceiveRequestFromQQ(const qq::RequestFromQQ&) {
    logUnhandled("-[TencentOpenEngine didReceiveRequestFromQQ:]");
}

void TencentOpenEngine::didReceiveResponseFromQQ(const qq::ResponseFromQQ& response) {
    // Only replies to a sent message are reported; other kinds of reply are dropped without
    // telling the delegate.
    if (response.type != qq::ResponseFromQQ::sendMessageType)
        return;
    labelNextReport(WBRequestTypeShare);
    // No error description means QQ accepted the share, which is reported as success with no
    // result; otherwise QQ's own description becomes the failure message.
    if (!response.errorDescription)
        reportSuccess(std::nullopt);
    else
        reportFailure(*response.errorDescription);
}

void TencentOpenEngine::didReceiveOnlineStatusResponse(const qq::ResponseFromQQ&) {
    logUnhandled("-[TencentOpenEngine didReceiveOnlineStatusResponse:]");
}

void TencentOpenEngine::apiRequest_didFinishWithResponse(const qq::ApiRequest&,
                                                         const qq::ApiResponse& response) {
    // Labelled as a share result, so the delegate sees it under the same type as a send.
    labelNextReport(WBRequestTypeShare);
    // Both return codes must be zero for success. For example, retCode 0 with detailRetCode 5 is
    // reported as a failure, using the response's message or the fixed text when it has none.
    if (response.retCode == 0 && response.detailRetCode == 0)
        reportSuccess(std::nullopt);
    else
        reportFailure(response.errorMessage.value_or("获取用户信息失败"));
}

void TencentOpenEngine::sessionDidLogOut() {
    logUnhandled("-[TencentOpenEngine sessionDidLogOut]");
}

void TencentOpenEngine::sessionDidUpdate(qq::LoginSession&) {
    logUnhandled("-[TencentOpenEngine sessionDidUpdate:]");
}

void TencentOpenEngine::sessionUpdateDidFail(std::int32_t) {
    logUnhandled("-[TencentOpenEngine sessionUpdateDidFail:]");
}

void TencentOpenEngine::didReceiveUserInfoResponse(const qq::ApiResponse& response) {
    // Labelled as a user-info result, which matches the label getUserInfo uses when the request
    // cannot start.
    labelNextReport(WBRequestTypeUserInfo);
    // Only retCode is checked here, not detailRetCode. On success, a null JSON body is passed on
    // as no result, not as a null value.
    if (response.retCode != 0)
        reportFailure(response.errorMessage.value_or("获取用户信息失败"));
    else
        reportSuccess(response.jsonResponse.isNull() ? std::nullopt : std::optional(response.jsonResponse));
}

void TencentOpenEngine::didReceiveAlbumListResponse(const qq::ApiResponse& response) {
    logResponse("-[TencentOpenEngine didReceiveAlbumListResponse:]", response);
}

void TencentOpenEngine::didReceivePhotoListResponse(const qq::ApiResponse& response) {
    logResponse("-[TencentOpenEngine didReceivePhotoListResponse:]", response);
}

void TencentOpenEngine::didReceivePageFansCheckResponse(const qq::ApiResponse& response) {
    logResponse("-[TencentOpenEngine didReceivePageFansCheckResponse:]", response);
}

void TencentOpenEngine::didReceiveAddShareResponse(const qq::ApiResponse& response) {
    logResponse("-[TencentOpenEngine didReceiveAddShareResponse:]", response);
}

void TencentOpenEngine::didReceiveAddAlbumResponse(const qq::ApiResponse& response) {
    logResponse("-[TencentOpenEngine didReceiveAddAlbumResponse:]", response);
}

void TencentOpenEngine::didReceiveUploadPictureResponse(const qq::ApiResponse& response) {
    logResponse("-[TencentOpenEngine didReceiveUploadPictureResponse:]", response);
}

void TencentOpenEngine::didReceiveAddTopicResponse(const qq::ApiResponse& response) {
    logResponse("-[TencentOpenEngine didReceiveAddTopicResponse:]", response);
}

void TencentOpenEngine::didReceiveVipInfoResponse(const qq::ApiResponse& response) {
    logResponse("-[TencentOpenEngine didReceiveVipInfoResponse:]", response);
}

void TencentOpenEngine::didReceiveRichVipInfoResponse(const qq::ApiResponse& response) {
    logResponse("-[TencentOpenEngine didReceiveRichVipInfoResponse:]", response);
}

void TencentOpenEngine::didReceiveNicknameTipsResponse(const qq::ApiResponse& response) {
    logResponse("-[TencentOpenEngine didReceiveNicknameTipsResponse:]", response);
}

void TencentOpenEngine::didReceiveIntimateFriendsResponse(const qq::ApiResponse& response) {
    logResponse("-[TencentOpenEngine didReceiveIntimateFriendsResponse:]", response);
}

void TencentOpenEngine::didReceiveSetHeadPictureResponse(const qq::ApiResponse& response) {
    logResponse("-[TencentOpenEngine didReceiveSetHeadPictureResponse:]", response);
}

void TencentOpenEngine::didReceiveSendStoryResponse(const qq::ApiResponse& response) {
    logResponse("-[TencentOpenEngine didReceiveSendStoryResponse:]", response);
}

// The message argument is not logged; only the response's description is.
void TencentOpenEngine::didReceiveResponse_forMessage(const qq::ApiResponse& response, const core::Value&) {
    logResponse("-[TencentOpenEngine didReceiveResponse:forMessage:]", response);
}

void TencentOpenEngine::session_didUploadBytes_totalWritten_totalExpected_userData(qq::LoginSession&,
                                                                                   std::int64_t, std::int64_t,
                                                                                   std::int64_t,
                                                                                   const core::Value&) {
    // Upload progress is not passed to the delegate.
    logUnhandled("-[TencentOpenEngine session:didUploadBytes:totalWritten:totalExpected:userData:]");
}

void TencentOpenEngine::session_closeScreen(qq::LoginSession&, const std::string&) {
    logUnhandled("-[TencentOpenEngine session:closeScreen:]");
}
