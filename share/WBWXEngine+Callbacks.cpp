/*
 * Turns what the WeChat client delivers during handleUrl into reports to reportTarget(). A request
 * for content or a message to show becomes onResponseToEngine_message, and a send-message verdict
 * becomes a notice dictionary, reported as a failure when its code is non-zero and as a success
 * otherwise.
 */
#include "platform/core/Log.h"
#include "share/ObjectDescription.h"
#include "share/ShareNotice.h"
#include "share/TovoShareSDK.h"
#include "share/WBWXEngine.h"

// What the WeChat client calls back while the app handles a URL through which WeChat returned.

void WBWXEngine::didReceiveRequest(const wechat::RequestFromWeChat& request) {
    // Holds the engine until the reports below return, since a receiver may let go of it while
    // being called.
    auto keepAlive = weak_from_this().lock();
    core::log("-------------------%s-----------------, %@, %@, %d", "-[WBWXEngine didReceiveRequest:]",
              request.className(), ObjectDescription::of(delegate().lock()), type());
    // WeChat may come before any send has named the facade as this engine's delegate.
    setDelegate(std::static_pointer_cast<WBEngineDelegate>(TovoShareSDK::getInstance()));
    auto target = reportTarget();
    if (!target)
        return;
    // Content passes a null message, ShowMessage passes WeChat's message, and Launch reports
    // nothing.
    switch (request.kind) {
    case wechat::RequestFromWeChat::Kind::Content:
        target->onResponseToEngine_message(*this, nullptr);
        break;
    case wechat::RequestFromWeChat::Kind::ShowMessage:
        target->onResponseToEngine_message(*this, request.message);
        break;
    case wechat::RequestFromWeChat::Kind::Launch:
        break;
    }
}

void WBWXEngine::didReceiveResponse(const wechat::ResponseFromWeChat& response) {
    // Any other response kind ends here, before a notice is built.
    if (response.kind != wechat::ResponseFromWeChat::Kind::SendMessage)
        return;
    // Example: code -2 with the string "x" gives {code: -2, message: "x"}, reported through
    // ShareNotice::failure. Code 0 with no string gives {code: 0}, reported as the success result.
    core::Value::Dictionary notice{{ShareNotice::codeKey, response.errorCode}};
    if (response.errorString)
        notice[ShareNotice::messageKey] = *response.errorString;
    auto keepAlive = weak_from_this().lock();
    auto target = reportTarget();
    if (!target)
        return;
    if (response.errorCode != 0)
        target->onRequestResultWithEngine_requestDidFailWithError(*this,
                                                                  ShareNotice::failure(std::move(notice)));
    else
        target->onRequestResultWithEngine_requestDidSucceedWithResult(*this, core::Value(std::move(notice)));
}
