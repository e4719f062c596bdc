#pragma once

#include "platform/core/Data.h"
#include "platform/core/URL.h"
#include "platform/gfx/Image.h"
#include "share/SharePreview.h"
#include "share/ShareType.h"
#include "share/TencentOpenApi/TencentOpenEngine.h"
#include "share/TovoShareSDKProtocol.h"
#include "share/TovoShareSDKWebDisplayProtocol.h"
#include "share/WBEngine.h"
#include "share/WBEngineDelegate.h"
#include "share/WBWXEngine.h"
#include "share/WBWebViewDisplayDelegate.h"
#include "share/WeixinMessageType.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The share library's one entry point. It owns one engine per chat service, WeChat and QQ
// (QZone), made when the app registers a share type; it picks the engine that serves a type,
// makes itself that engine's delegate and passes sends and account operations on; it answers
// whether a chat app is installed or supports the interface; and it routes the URLs through
// which the chat apps return to their engine. What the engines report comes back here and goes
// on to `delegate` (TovoShareSDK+Delivery.cpp).
//
// There is one instance per process, held by the class under a re-entrant lock: alloc() yields
// it whenever it exists, getInstance() makes it on first use, destroyed() lets go of it (the
// next getInstance() builds a fresh facade with no engines). Everything else runs on the main
// thread without locks.
class TovoShareSDK final : public WBEngineDelegate,
                           public WBWebViewDisplayDelegate,
                           public std::enable_shared_from_this<TovoShareSDK> {
public:
    // The shared instance when there is one; otherwise a new facade, which becomes it.
    static std::shared_ptr<TovoShareSDK> alloc();
    static std::shared_ptr<TovoShareSDK> getInstance();
    static void destroyed();
    // WeChat types: installed and supporting the interface. Every other type: yes.
    static bool isSupportWBType(ShareType type);

    ~TovoShareSDK() override;
    TovoShareSDK(const TovoShareSDK&) = delete;
    TovoShareSDK& operator=(const TovoShareSDK&) = delete;

    // Base initialisation only.
    std::shared_ptr<TovoShareSDK> init();
    std::string getVersion() const;
    // Makes the engine of the type once (later keys are ignored). Only the key reaches the engine:
    // the secret and the redirect address are dropped here.
    void registerShareType_withAppKey_appSecret_redirectURI(ShareType type,
                                                            const std::optional<std::string>& appKey,
                                                            const std::optional<std::string>& appSecret,
                                                            const std::optional<std::string>& redirectURI);
    // The engine of the type, now reporting here and set to the type; none for a type without one.
    std::shared_ptr<WBEngine> getWBEgineWithType(ShareType type);
    bool hasAuthorizedWithType(ShareType type);

    // Text and image sends exist on the QQ engine only; for another engine they do nothing.
    void shareWBMessage_image_shareType(const std::optional<std::string>& text,
                                        const std::shared_ptr<gfx::Image>& image, ShareType type);
    void shareWBMessage_imageData_shareType(const std::optional<std::string>& text,
                                            const core::Data& imageData, ShareType type);
    // The image list is not passed on.
    void shareWBAudio_description_previewImage_imageList_audioUrl_linkUrl_shareType(
        const std::optional<std::string>& title, const std::optional<std::string>& description,
        const SharePreview& preview, const std::vector<std::shared_ptr<gfx::Image>>& imageList,
        const std::optional<std::string>& audioUrl, const std::optional<std::string>& linkUrl,
        ShareType type);
    void shareWBNews_description_previewImage_linkUrl_shareType(const std::optional<std::string>& title,
                                                                const std::optional<std::string>& description,
                                                                const SharePreview& preview,
                                                                const std::optional<std::string>& linkUrl,
                                                                ShareType type);
    void shareWBAudio_description_previewImage_audioUrl_linkUrl_shareType(
        const std::optional<std::string>& title, const std::optional<std::string>& description,
        const SharePreview& preview, const std::optional<std::string>& audioUrl,
        const std::optional<std::string>& linkUrl, ShareType type);
    void shareWBVideo_description_previewImage_videoUrl_linkUrl_shareType(
        const std::optional<std::string>& title, const std::optional<std::string>& description,
        const SharePreview& preview, const std::optional<std::string>& videoUrl,
        const std::optional<std::string>& linkUrl, ShareType type);

    // The WeChat sends take the WeChat engine directly, for share types 22 and 23 only.
    void shareWeixinMessage_previewImage_comment_image_type_url_shareType(
        const std::optional<std::string>& message, const std::shared_ptr<gfx::Image>& previewImage,
        const std::optional<std::string>& comment, const std::shared_ptr<gfx::Image>& image,
        WeixinMessageType messageType, const std::optional<std::string>& url, ShareType type);
    void shareWeixinMessage_previewImage_comment_imageData_type_url_shareType(
        const std::optional<std::string>& message, const std::shared_ptr<gfx::Image>& previewImage,
        const std::optional<std::string>& comment, const core::Data& imageData, WeixinMessageType messageType,
        const std::optional<std::string>& url, ShareType type);
    void shareWeixinMediaMessage_description_image_musicUrl_musicDataUrl_shareType(
        const std::optional<std::string>& title, const std::optional<std::string>& description,
        const std::shared_ptr<gfx::Image>& image, const std::optional<std::string>& musicUrl,
        const std::optional<std::string>& musicDataUrl, ShareType type);
    // For share type 22 only.
    void respToWeixinWithMessage_shareType(const std::optional<std::string>& message, ShareType type);

    // Logs the engine out and reports it to the delegate, engine or not.
    void cancelAuthWithType(ShareType type);
    void getUserInfoWithType(ShareType type);
    void followUserWithName_shareType(const std::optional<std::string>& name, ShareType type);
    void isFollowUserWithName_shareType(const std::optional<std::string>& name, ShareType type);

    // By the URL's beginning: "wx" to WeChat, "QQ" or "tencent" to QQ; anything else is no, as is
    // a URL for an engine not made yet.
    bool handleOpenUrl(const core::URL& url);
    bool handleOpenUrl_sourceApplication(const core::URL& url,
                                         const std::optional<std::string>& sourceApplication);
    bool openWBClientWithType(ShareType type);
    bool isSupportSSOAuthorize(ShareType type);
    bool isInstalled(ShareType type);
    bool isSupportApi(ShareType type);
    void handleDidFinishLaunch();
    void handleDidBecomeActive();
    void handleWillTerminate();

    const std::weak_ptr<TovoShareSDKProtocol>& delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<TovoShareSDKProtocol> delegate) { m_delegate = std::move(delegate); }
    const std::weak_ptr<TovoShareSDKWebDisplayProtocol>& displayDelegate() const { return m_displayDelegate; }
    void setDisplayDelegate(std::weak_ptr<TovoShareSDKWebDisplayProtocol> delegate) {
        m_displayDelegate = std::move(delegate);
    }

    // WBEngineDelegate
    void onEngineAlreadyLoggedIn(WBEngine& engine) override;
    void onEngineDidLogIn(WBEngine& engine) override;
    void onEngine_didFailToLogInWithError(WBEngine& engine, const core::Error& error) override;
    void onEngineDidLogOut(WBEngine& engine) override;
    void onEngineNotAuthorized(WBEngine& engine) override;
    void onEngineAuthorizeExpired(WBEngine& engine) override;
    void
    onRequestResultWithEngine_requestDidSucceedWithResult(WBEngine& engine,
                                                          const std::optional<core::Value>& result) override;
    void onRequestResultWithEngine_requestDidFailWithError(WBEngine& engine,
                                                           const core::Error& error) override;
    void onResponseToEngine_message(WBEngine& engine,
                                    const std::shared_ptr<const wechat::MediaMessage>& message) override;

    // WBWebViewDisplayDelegate
    void setWebView(const std::shared_ptr<ui::View>& webView) override;
    void beginToAuthorize() override;
    void endToAuthorize() override;

private:
    TovoShareSDK();

    // The WeChat engine, told to report here and set to the type, when the type is a WeChat one
    // (22 or 23) and the engine exists.
    std::shared_ptr<WBWXEngine> weixinEngineFor(ShareType type);
    // A log-in state report: the notice goes to onAuthorizeSuccess when the delegate answers it.
    // Answers whether it was sent.
    bool deliverAuthorization(WBEngine& engine, const char* name, bool success,
                              core::Value::Dictionary notice);
    void deliverRequestResult(WBEngine& engine, const char* name, bool success,
                              const std::optional<core::Value>& notice);

    std::weak_ptr<TovoShareSDKProtocol> m_delegate;
    std::weak_ptr<TovoShareSDKWebDisplayProtocol> m_displayDelegate;
    // The engine last given by engine choice; not owned.
    std::weak_ptr<WBEngine> m_curWBEngine;
    std::shared_ptr<WBWXEngine> m_wxWBEngine;
    std::shared_ptr<TencentOpenEngine> m_tencentOpenEngine;
};
