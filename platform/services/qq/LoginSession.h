#pragma once

#include "platform/core/Date.h"
#include "platform/core/URL.h"
#include "platform/services/qq/SessionDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qq {

// The QQ login object. Making one registers the app with QQ under its application identifier
// (the later sends need that). It holds the user's access token, open identifier and the token's
// expiry, asks QQ for authorisation and for the user's information, and tells its callback
// target the outcome.
//
// Authorisation returns through the app's URL: "tencent<appid>://login?result=ok&access_token=...
// &openid=...&expires_in=<seconds>", or "result=cancel" / "result=fail". Only the session that
// asked, and only URLs of the registered app, are answered.
class LoginSession : public std::enable_shared_from_this<LoginSession> {
public:
    enum class AuthorizeVia { QQClient, WebBrowser };

    static std::shared_ptr<LoginSession> create(std::string appId, std::weak_ptr<SessionDelegate> delegate);
    LoginSession(const LoginSession&) = delete;
    LoginSession& operator=(const LoginSession&) = delete;

    const std::string& appId() const { return m_appId; }
    const std::optional<std::string>& accessToken() const { return m_accessToken; }
    void setAccessToken(std::optional<std::string> token) { m_accessToken = std::move(token); }
    const std::optional<std::string>& openId() const { return m_openId; }
    void setOpenId(std::optional<std::string> openId) { m_openId = std::move(openId); }
    const std::optional<core::Date>& expirationDate() const { return m_expirationDate; }
    void setExpirationDate(std::optional<core::Date> date) { m_expirationDate = date; }

    // Asks QQ to authorise the listed permissions; answers whether the request went out (not
    // without permissions).
    bool authorize(const std::vector<std::string>& permissions, AuthorizeVia via);
    // Forgets the login and tells the target.
    void logout(std::weak_ptr<SessionDelegate> target);
    // A token and an open identifier whose expiry lies in the future.
    bool isSessionValid() const;
    // Starts fetching the user's information (the answer arrives later on the main run loop);
    // answers false without a valid login.
    bool getUserInfo();

    static bool canHandleUrl(const core::URL& url);
    static bool handleUrl(const core::URL& url);
    static bool isQQInstalled();
    static bool isQZoneInstalled();
    static bool isQQSupportingSingleSignOn();
    static bool isQZoneSupportingSingleSignOn();

private:
    LoginSession(std::string appId, std::weak_ptr<SessionDelegate> delegate);

    std::string m_appId;
    std::weak_ptr<SessionDelegate> m_delegate;
    std::optional<std::string> m_accessToken;
    std::optional<std::string> m_openId;
    std::optional<core::Date> m_expirationDate;
};

} // namespace qq
