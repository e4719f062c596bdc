#pragma once

#include "platform/core/URL.h"
#include "platform/services/wechat/ApiDelegate.h"
#include "platform/services/wechat/SendMessageRequest.h"
#include "platform/services/wechat/TextResponse.h"

#include <string>

namespace wechat {

// The WeChat client as an app sees it: registration, the installed and interface checks, opening
// WeChat, handing it a message or an answer, and reading what it says when it returns.
//
// WeChat returns to the app through the URL scheme that is the registered application identifier:
//   <appid>://response?type=send&code=<code>[&text=<text>]   its verdict on a sent message
//   <appid>://response?type=auth&code=<code>[&text=<text>]   its verdict on an authorisation
//   <appid>://request?type=content                          it asks the app for content
//   <appid>://request?type=show[&title=..][&description=..][&info=..]
//                                                           it asks the app to show a message
//   <appid>://request?type=launch                           it only brings the app forward
// Values are percent-encoded UTF-8; each parameter appears at most once and no other may appear.
class Api {
public:
    // The identifier becomes the app's URL scheme, so it must be one (a letter, then letters,
    // digits, "+", "-" or "."); answers whether the app is now registered under it.
    static bool registerApp(const std::string& appId);
    static bool isInstalled();
    static bool isApiSupported();
    // Brings WeChat forward; answers whether it could.
    static bool openApp();
    // Hands the message to WeChat; answers whether it took it (registered, installed and
    // supporting the interface). WeChat's verdict comes later through the app's URL.
    static bool sendRequest(const SendMessageRequest& request);
    // Hands the answer to WeChat's request for content back to it, on the same terms.
    static bool sendResponse(const TextResponse& response);
    // Answers whether the URL was WeChat's return to this app; the request or response it carries
    // goes to the target before this returns. A URL of another app, or one that breaks the
    // format above, is answered false and delivers nothing.
    static bool handleOpenUrl(const core::URL& url, ApiDelegate& target);
};

} // namespace wechat
