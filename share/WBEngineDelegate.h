#pragma once

#include "platform/core/Error.h"
#include "platform/core/Value.h"

#include <memory>
#include <optional>

class WBEngine;

namespace wechat {
// The WeChat client SDK's media message (its stand-in lives in platform/services/wechat).
class MediaMessage;
} // namespace wechat

// How an engine reports to the share facade. Engines call every operation without asking, on the
// main thread, inside the operation or callback that produced the event, and pass themselves
// first; a receiver therefore answers all nine.
class WBEngineDelegate {
public:
    virtual ~WBEngineDelegate() = default;

    virtual void onEngineAlreadyLoggedIn(WBEngine& engine) = 0;
    // The engine has copied the token, its expiry and the user's identifier into its fields.
    virtual void onEngineDidLogIn(WBEngine& engine) = 0;
    // The error's user information holds "WeiBoSDKErrorReson".
    virtual void onEngine_didFailToLogInWithError(WBEngine& engine, const core::Error& error) = 0;
    virtual void onEngineDidLogOut(WBEngine& engine) = 0;
    virtual void onEngineNotAuthorized(WBEngine& engine) = 0;
    virtual void onEngineAuthorizeExpired(WBEngine& engine) = 0;
    // A send or request succeeded; the result is a dictionary or none.
    virtual void
    onRequestResultWithEngine_requestDidSucceedWithResult(WBEngine& engine,
                                                          const std::optional<core::Value>& result) = 0;
    // A send or request failed: an error of ShareNotice::errorDomain, code 101, whose user
    // information is the ShareNotice.
    virtual void onRequestResultWithEngine_requestDidFailWithError(WBEngine& engine,
                                                                   const core::Error& error) = 0;
    // WeChat asks the app for content (no message) or to show a message.
    virtual void onResponseToEngine_message(WBEngine& engine,
                                            const std::shared_ptr<const wechat::MediaMessage>& message) = 0;
};
