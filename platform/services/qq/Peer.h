#pragma once

#include "platform/services/chatpeer/ChatAppPeer.h"
#include "platform/services/qq/ApiResponse.h"
#include "platform/services/qq/SendMessageRequest.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qq {

// QQ's side of the exchange, for tests and the running app: whether QQ and QZone are installed
// and support single sign-on, the result code the next send answers, what was handed over (the
// outbox), and the URLs with which QQ returns to the app. Main thread only.
//
// Like the app it stands for, QQ comes to the front when it takes a message (for QQ or QZone):
// the app goes to the background on the next turn of the main run loop. returnToApp brings the
// app back through the application's entry for URLs from outside.
//
// In the running app the "QQInstalled" setting decides whether QQ counts as installed (off when
// absent). Switched on, QQ keeps every message it takes in the home's Outbox/QQ folder and
// returns to the app after returnDelay with its verdict, success (chatpeer::ChatAppPeer).
class Peer {
public:
    static constexpr const char* bundleIdentifier = "com.tencent.mqq";
    static constexpr const char* outboxName = "QQ";
    static constexpr double returnDelay = chatpeer::ChatAppPeer::returnDelay;
    // The outbox keeps the latest this many sends.
    static constexpr std::size_t recordLimit = chatpeer::ChatAppPeer::recordLimit;

    enum class Destination { QQ, QZone };
    struct Delivery {
        Destination destination;
        SendMessageRequest request;
        std::int32_t resultCode;
    };
    struct AuthorizationRequest {
        std::vector<std::string> permissions;
        bool inWebBrowser;
    };

    // Back to the start: QQ installed as the settings say, nothing else; nothing registered, nothing
    // sent.
    static void resetForTesting();

    static void setQQInstalled(bool installed);
    static void setQZoneInstalled(bool installed);
    static void setQQSupportsSingleSignOn(bool supported);
    static void setQZoneSupportsSingleSignOn(bool supported);
    // The code the next send answers, whatever it holds; once.
    static void setNextResultCode(std::int32_t code);
    static void setUserInfoResponse(ApiResponse response);

    // The sends handed to QQ or QZone, with the code each was answered, oldest first.
    static const std::vector<Delivery>& outbox();
    static std::optional<AuthorizationRequest> lastAuthorizationRequest();
    static int userInfoRequestCount();
    // The identifier the app registered with, when it has.
    static std::optional<std::string> registeredAppId();

    // Hands the URL to the app as QQ returning to it (source application bundleIdentifier); false
    // when it is not an absolute URL.
    static bool returnToApp(std::string_view url);

    // The URLs with which QQ returns to the registered app (none before registration).
    static std::optional<std::string> sendReplyUrl(std::optional<std::string> errorDescription = std::nullopt,
                                                   std::int32_t type = 2);
    static std::optional<std::string> requestUrl(std::int32_t type);
    static std::optional<std::string> loginSucceededUrl(const std::string& accessToken,
                                                        const std::string& openId,
                                                        std::int64_t expiresInSeconds);
    static std::optional<std::string> loginCancelledUrl();
    static std::optional<std::string> loginFailedUrl();
};

} // namespace qq
