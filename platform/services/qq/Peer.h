#pragma once

#include "platform/services/qq/ApiResponse.h"
#include "platform/services/qq/SendMessageRequest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qq {

// QQ's side of the exchange, for tests and the running app: whether QQ and QZone are installed
// and support single sign-on, the result code the next send answers, what was handed over (the
// outbox), and the URLs with which QQ returns to the app. Main thread only.
class Peer {
public:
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

    // Back to the start: nothing installed, nothing registered, nothing sent.
    static void reset();

    static void setQQInstalled(bool installed);
    static void setQZoneInstalled(bool installed);
    static void setQQSupportsSingleSignOn(bool supported);
    static void setQZoneSupportsSingleSignOn(bool supported);
    // The code the next send answers, whatever it holds; once.
    static void setNextResultCode(std::int32_t code);
    static void setUserInfoResponse(ApiResponse response);

    // Every send handed to QQ or QZone, with the code it was answered.
    static const std::vector<Delivery>& outbox();
    static std::optional<AuthorizationRequest> lastAuthorizationRequest();
    static int userInfoRequestCount();
    // The identifier the app registered with, when it has.
    static std::optional<std::string> registeredAppId();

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
