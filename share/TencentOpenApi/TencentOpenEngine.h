#pragma once

#include "platform/core/Data.h"
#include "platform/gfx/Image.h"
#include "platform/services/qq/ApiDelegate.h"
#include "platform/services/qq/LoginSession.h"
#include "platform/services/qq/SendMessageRequest.h"
#include "platform/services/qq/SessionDelegate.h"
#include "share/WBEngine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The engine for QQ and QZone. It owns the QQ client SDK's login object, sends text, image,
// news, audio and video messages to QQ (ShareTypeQQ) or QZone (ShareTypeQZone), handles the URLs
// through which QQ returns, fetches the user's information, and turns the SDK's result codes,
// QQ's replies, log-in results and interface answers into reports to its delegate. Before every
// request-result report it puts a fresh WBRequest labelled with what the result belongs to into
// `request`. Main thread only.
class TencentOpenEngine final : public WBEngine, public qq::SessionDelegate, public qq::ApiDelegate {
public:
    // The engine serves ShareTypeQQ until told otherwise; the login object is made with the
    // application key as QQ application identifier.
    static std::shared_ptr<TencentOpenEngine>
    initWithAppKey_appSecret_redirectURI(std::optional<std::string> appKey,
                                         std::optional<std::string> appSecret,
                                         std::optional<std::string> redirectURI);

    // Where a stored login would be read; nothing is stored.
    void readUserInfoFromPersistanceWithType(ShareType type);
    void logInWithType(ShareType type) override;
    bool logOut() override;
    bool isLoggedIn() const override;
    bool isAuthorizeExpired() const;
    bool handleUrl(const core::URL& url) override;
    void getUserInfo() override;
    bool isSupportSSOAuthorize() override;
    void sendWeiBoWithText_image(const std::optional<std::string>& text,
                                 const std::shared_ptr<gfx::Image>& image);
    void sendWeiBoWithText_imageData(const std::optional<std::string>& text, const core::Data& imageData);
    void sendWBWithNews_description_previewImage_linkUrl(const std::optional<std::string>& title,
                                                         const std::optional<std::string>& description,
                                                         const SharePreview& preview,
                                                         const std::optional<std::string>& linkUrl) override;
    void sendWBWithAudio_description_previewImage_audioUrl_linkUrl(
        const std::optional<std::string>& title, const std::optional<std::string>& description,
        const SharePreview& preview, const std::optional<std::string>& audioUrl,
        const std::optional<std::string>& linkUrl) override;
    void sendWBWithVideo_description_previewImage_videoUrl_linkUrl(
        const std::optional<std::string>& title, const std::optional<std::string>& description,
        const SharePreview& preview, const std::optional<std::string>& videoUrl,
        const std::optional<std::string>& linkUrl) override;
    // To QZone or QQ by `type`; under any other type nothing is sent and the result is 0.
    void sendRequest(const qq::SendMessageRequest& request);
    // 0: the message went out, QQ's verdict comes later through a URL. Anything else is reported
    // at once as a failure with the code's message.
    void handleSendResult(std::int32_t code);

    const std::shared_ptr<qq::LoginSession>& oauth() const { return m_oauth; }
    void setOauth(std::shared_ptr<qq::LoginSession> oauth) { m_oauth = std::move(oauth); }

    static bool iphoneQQInstalled();
    static bool iphoneQZoneInstalled();

    // qq::SessionDelegate
    void sessionDidLogIn() override;
    void sessionDidNotLogIn(bool cancelled) override;
    void sessionDidNotLogInForNoNetwork() override;
    bool didReceiveInterfaceRequest(const core::Value& object) override;
    bool didReceiveInterfaceResponse(const core::Value& object) override;
    // qq::ApiDelegate
    void didReceiveRequestFromQQ(const qq::RequestFromQQ& request) override;
    void didReceiveResponseFromQQ(const qq::ResponseFromQQ& response) override;
    void didReceiveOnlineStatusResponse(const qq::ResponseFromQQ& response) override;
    // qq::SessionDelegate
    void apiRequest_didFinishWithResponse(const qq::ApiRequest& request,
                                          const qq::ApiResponse& response) override;
    void sessionDidLogOut() override;
    void sessionDidUpdate(qq::LoginSession& session) override;
    void sessionUpdateDidFail(std::int32_t reason) override;
    void didReceiveUserInfoResponse(const qq::ApiResponse& response) override;
    void didReceiveAlbumListResponse(const qq::ApiResponse& response) override;
    void didReceivePhotoListResponse(const qq::ApiResponse& response) override;
    void didReceivePageFansCheckResponse(const qq::ApiResponse& response) override;
    void didReceiveAddShareResponse(const qq::ApiResponse& response) override;
    void didReceiveAddAlbumResponse(const qq::ApiResponse& response) override;
    void didReceiveUploadPictureResponse(const qq::ApiResponse& response) override;
    void didReceiveAddTopicResponse(const qq::ApiResponse& response) override;
    void didReceiveVipInfoResponse(const qq::ApiResponse& response) override;
    void didReceiveRichVipInfoResponse(const qq::ApiResponse& response) override;
    void didReceiveNicknameTipsResponse(const qq::ApiResponse& response) override;
    void didReceiveIntimateFriendsResponse(const qq::ApiResponse& response) override;
    void didReceiveSetHeadPictureResponse(const qq::ApiResponse& response) override;
    void didReceiveSendStoryResponse(const qq::ApiResponse& response) override;
    void didReceiveResponse_forMessage(const qq::ApiResponse& response, const core::Value& message) override;
    void session_didUploadBytes_totalWritten_totalExpected_userData(qq::LoginSession& session,
                                                                    std::int64_t bytesSent,
                                                                    std::int64_t totalWritten,
                                                                    std::int64_t totalExpected,
                                                                    const core::Value& userData) override;
    void session_closeScreen(qq::LoginSession& session, const std::string& screen) override;

private:
    TencentOpenEngine(std::optional<std::string> appKey, std::optional<std::string> appSecret,
                      std::optional<std::string> redirectURI);

    bool servesQQOrQZone() const { return type() == ShareTypeQQ || type() == ShareTypeQZone; }
    // Audio and video: a media object that needs a link to open.
    void sendLinkedMedia(qq::MediaObject::Kind kind, const std::optional<std::string>& title,
                         const std::optional<std::string>& description, const SharePreview& preview,
                         const std::optional<std::string>& mediaUrl,
                         const std::optional<std::string>& linkUrl);
    // A fresh request record labelled with what the next report belongs to.
    void labelNextReport(WBRequestType type);
    void reportSuccess(const std::optional<core::Value>& result);
    void reportFailure(std::string message);

    std::shared_ptr<qq::LoginSession> m_oauth;
};
