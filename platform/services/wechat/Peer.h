#pragma once

#include "platform/services/wechat/SendMessageRequest.h"
#include "platform/services/wechat/TextResponse.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wechat {

// WeChat's side of the exchange, for tests and the running app: whether WeChat is installed and
// supports the interface, what it was handed (the outbox keeps each request whole, thumbnail and
// data included), and the URLs with which it returns to the app. Main thread only.
class Peer {
public:
    // Back to the start: not installed, interface unsupported, nothing registered or sent.
    static void reset();

    static void setInstalled(bool installed);
    static void setApiSupported(bool supported);

    // The identifier the app registered with, when it has.
    static std::optional<std::string> registeredAppId();
    // Every message WeChat took, oldest first.
    static const std::vector<SendMessageRequest>& outbox();
    // Every answer to a request for content WeChat took, oldest first.
    static const std::vector<TextResponse>& responses();
    static int openCount();

    // The URLs with which WeChat returns to the registered app (none before registration).
    static std::optional<std::string> sendReplyUrl(std::int32_t code,
                                                   const std::optional<std::string>& text = std::nullopt);
    static std::optional<std::string>
    authorizationReplyUrl(std::int32_t code, const std::optional<std::string>& text = std::nullopt);
    static std::optional<std::string> contentRequestUrl();
    static std::optional<std::string> showMessageRequestUrl(const std::optional<std::string>& title,
                                                            const std::optional<std::string>& description,
                                                            const std::optional<std::string>& info);
    static std::optional<std::string> launchRequestUrl();
};

} // namespace wechat
