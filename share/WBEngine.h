#pragma once

#include "platform/core/Error.h"
#include "platform/core/URL.h"
#include "share/SharePreview.h"
#include "share/ShareType.h"
#include "share/WBEngineDelegate.h"
#include "share/WBRequest.h"
#include "share/WBWebViewDisplayDelegate.h"

#include <memory>
#include <optional>
#include <string>

// The base of the share engines (WeChat, QQ). It keeps what every engine knows about its service
// (application key and secret, the logged-in user's identifier, access token and expiry), the
// share type the facade is using it for, the facade as delegate (not owned), and the request
// record that tells the facade what the next reported result belongs to. Every operation an
// engine may override has a neutral default here, so the facade can call any of them on any
// engine. Only derived engines are made. Main thread only; nothing of an engine is persisted.
class WBEngine : public std::enable_shared_from_this<WBEngine> {
public:
    virtual ~WBEngine();
    WBEngine(const WBEngine&) = delete;
    WBEngine& operator=(const WBEngine&) = delete;

    virtual bool handleUrl(const core::URL& url);
    virtual bool handleUrl_sourceApplication(const core::URL& url,
                                             const std::optional<std::string>& sourceApplication);
    virtual void handleDidFinishLaunch();
    virtual void handleDidBecomeActive();
    virtual void handleWillTerminate();
    // "WB_" followed by the application key.
    virtual std::string urlSchemeString() const;
    virtual void logInWithType(ShareType type);
    virtual bool logOut();
    // A token is present and its expiry is after 1970 (the expiry is not compared with the clock).
    virtual bool isLoggedIn() const;
    virtual void sendWBWithNews_description_previewImage_linkUrl(
        const std::optional<std::string>& title, const std::optional<std::string>& description,
        const SharePreview& preview, const std::optional<std::string>& linkUrl);
    virtual void sendWBWithAudio_description_previewImage_audioUrl_linkUrl(
        const std::optional<std::string>& title, const std::optional<std::string>& description,
        const SharePreview& preview, const std::optional<std::string>& audioUrl,
        const std::optional<std::string>& linkUrl);
    virtual void sendWBWithVideo_description_previewImage_videoUrl_linkUrl(
        const std::optional<std::string>& title, const std::optional<std::string>& description,
        const SharePreview& preview, const std::optional<std::string>& videoUrl,
        const std::optional<std::string>& linkUrl);
    virtual void isFollowUserName(const std::optional<std::string>& userName);
    virtual void setFollowUserName(const std::optional<std::string>& userName);
    virtual void getUserInfo();
    virtual bool isClientInstalled();
    virtual bool openClient();
    virtual bool isSupportSSOAuthorize();
    virtual bool isSupportApi();
    virtual void writeNameTofile(const std::optional<std::string>& name);
    virtual void writeFollowTofile(bool follow);
    // The notice's message when the error carries one, else the error's own description.
    virtual std::string parseErrorcodeToStringWithError(const core::Error& error);

    const std::optional<std::string>& appKey() const { return m_appKey; }
    void setAppKey(std::optional<std::string> appKey) { m_appKey = std::move(appKey); }
    const std::optional<std::string>& appSecret() const { return m_appSecret; }
    void setAppSecret(std::optional<std::string> appSecret) { m_appSecret = std::move(appSecret); }
    const std::optional<std::string>& userID() const { return m_userID; }
    void setUserID(std::optional<std::string> userID) { m_userID = std::move(userID); }
    const std::optional<std::string>& accessToken() const { return m_accessToken; }
    void setAccessToken(std::optional<std::string> accessToken) { m_accessToken = std::move(accessToken); }
    // Seconds since 1970-01-01 UTC; 0 means none.
    double expireTime() const { return m_expireTime; }
    void setExpireTime(double expireTime) { m_expireTime = expireTime; }
    const std::optional<std::string>& redirectURI() const { return m_redirectURI; }
    void setRedirectURI(std::optional<std::string> redirectURI) { m_redirectURI = std::move(redirectURI); }
    bool isUserExclusive() const { return m_isUserExclusive; }
    void setIsUserExclusive(bool isUserExclusive) { m_isUserExclusive = isUserExclusive; }
    const std::weak_ptr<WBEngineDelegate>& delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<WBEngineDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::weak_ptr<WBWebViewDisplayDelegate>& webDisplayDelegate() const { return m_webDisplayDelegate; }
    void setWebDisplayDelegate(std::weak_ptr<WBWebViewDisplayDelegate> delegate) {
        m_webDisplayDelegate = std::move(delegate);
    }
    ShareType type() const { return m_type; }
    void setType(ShareType type) { m_type = type; }
    const std::shared_ptr<WBRequest>& request() const { return m_request; }
    void setRequest(std::shared_ptr<WBRequest> request) { m_request = std::move(request); }

protected:
    // The plain initialiser: every field empty.
    WBEngine();
    // Keeps the three strings (an absent one stays absent).
    WBEngine(std::optional<std::string> appKey, std::optional<std::string> appSecret,
             std::optional<std::string> redirectURI);

    // The delegate, when one is set and still there.
    std::shared_ptr<WBEngineDelegate> reportTarget() const { return m_delegate.lock(); }

private:
    std::optional<std::string> m_appKey;
    std::optional<std::string> m_appSecret;
    std::optional<std::string> m_targetName; // kept for the record; nothing sets or reads it
    std::optional<std::string> m_userID;
    std::optional<std::string> m_accessToken;
    double m_expireTime = 0;
    std::optional<std::string> m_redirectURI;
    bool m_isUserExclusive = false;
    std::weak_ptr<WBEngineDelegate> m_delegate;
    std::weak_ptr<WBWebViewDisplayDelegate> m_webDisplayDelegate;
    ShareType m_type = 0;
    std::shared_ptr<WBRequest> m_request;
};
