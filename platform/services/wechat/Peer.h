#pragma once

#include "platform/services/chatpeer/ChatAppPeer.h"
#include "platform/services/wechat/SendMessageRequest.h"
#include "platform/services/wechat/TextResponse.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wechat {

// WeChat's side of the exchange, for tests and the running app: whether WeChat is installed and
// supports the interface, what it was handed (the outbox keeps each request whole, thumbnail and
// data included), and the URLs with which it returns to the app. Main thread only.
//
// Like the app it stands for, WeChat comes to the front when it is handed a message or an
// answer, or opened: the app goes to the background on the next turn of the main run loop.
// returnToApp brings the app back through the application's entry for URLs from outside.
//
// In the running app the "WeChatInstalled" setting decides whether WeChat counts as installed
// (off when absent). Switched on, WeChat keeps every message it takes in the home's
// Outbox/WeChat folder and returns to the app after returnDelay with its verdict, success, as the
// real one does once the user has sent; after being opened or handed an answer it returns with
// its launch request (chatpeer::ChatAppPeer).
class Peer {
public:
    static constexpr const char* bundleIdentifier = "com.tencent.xin";
    static constexpr const char* outboxName = "WeChat";
    static constexpr double returnDelay = chatpeer::ChatAppPeer::returnDelay;
    // The outbox and the responses keep the latest this many.
    static constexpr std::size_t recordLimit = chatpeer::ChatAppPeer::recordLimit;

    // Back to the start: installed and supporting as the settings say, nothing registered or sent.
    static void resetForTesting();

    static void setInstalled(bool installed);
    static void setApiSupported(bool supported);

    // The identifier the app registered with, when it has.
    static std::optional<std::string> registeredAppId();
    // The messages WeChat took, oldest first.
    static const std::vector<SendMessageRequest>& outbox();
    // The answers to its requests for content that WeChat took, oldest first.
    static const std::vector<TextResponse>& responses();
    static int openCount();

    // Hands the URL to the app as WeChat returning to it (source application bundleIdentifier);
    // false when it is not an absolute URL.
    static bool returnToApp(std::string_view url);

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
