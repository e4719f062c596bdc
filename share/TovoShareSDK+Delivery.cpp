#include "platform/core/Log.h"
#include "share/ObjectDescription.h"
#include "share/ShareNotice.h"
#include "share/TovoShareSDK.h"

// What the facade does with its engines' reports: each becomes a call on `delegate` with a
// success flag, a notice and the reporting engine's type, or is dropped. Optional delegate
// operations are asked for before each call.

namespace {

core::Value::Dictionary notice(std::int32_t code, const char* message) {
    return {{ShareNotice::codeKey, code}, {ShareNotice::messageKey, message}};
}

// What a failure passes on: the error's user information, never its domain or code.
std::optional<core::Value> noticeOf(const core::Error& error) {
    if (error.userInfo().isNull())
        return std::nullopt;
    return error.userInfo();
}

} // namespace

bool TovoShareSDK::deliverAuthorization(WBEngine& engine, const char* name, bool success,
                                        core::Value::Dictionary notice) {
    core::log("%s", name);
    auto delegate = m_delegate.lock();
    if (!delegate)
        return false;
    auto operation = delegate->optionalOperations().onAuthorizeSuccess_notice_type;
    if (!operation)
        return false;
    operation(success, core::Value(std::move(notice)), engine.type());
    return true;
}

void TovoShareSDK::onEngineAlreadyLoggedIn(WBEngine& engine) {
    auto keepAlive = shared_from_this();
    deliverAuthorization(engine, "-[TovoShareSDK onEngineAlreadyLoggedIn:]", false, notice(-3, "请先登出！"));
}

void TovoShareSDK::onEngineDidLogIn(WBEngine& engine) {
    auto keepAlive = shared_from_this();
    auto engineAlive = engine.weak_from_this().lock();
    // Only a receiver that hears of the log-in is given the user's information after it.
    if (deliverAuthorization(engine, "-[TovoShareSDK onEngineDidLogIn:]", true, notice(0, "登录成功！")))
        getUserInfoWithType(engine.type());
}

void TovoShareSDK::onEngine_didFailToLogInWithError(WBEngine& engine, const core::Error& error) {
    auto keepAlive = shared_from_this();
    auto failure = notice(-3, "登录失败！");
    if (auto* reason = error.userInfo().find(ShareNotice::reasonKey))
        failure[ShareNotice::reasonKey] = *reason;
    deliverAuthorization(engine, "-[TovoShareSDK onEngine:didFailToLogInWithError:]", false,
                         std::move(failure));
}

void TovoShareSDK::onEngineDidLogOut(WBEngine& engine) {
    auto keepAlive = shared_from_this();
    deliverAuthorization(engine, "-[TovoShareSDK onEngineDidLogOut:]", true, notice(0, "登出成功！"));
}

void TovoShareSDK::onEngineNotAuthorized(WBEngine& engine) {
    auto keepAlive = shared_from_this();
    deliverAuthorization(engine, "-[TovoShareSDK onEngineNotAuthorized:]", false, notice(-3, "没有授权！"));
}

// An expired authorisation is a log-in state like the others, so it travels the same way.
void TovoShareSDK::onEngineAuthorizeExpired(WBEngine& engine) {
    auto keepAlive = shared_from_this();
    deliverAuthorization(engine, "-[TovoShareSDK onEngineAuthorizeExpired:]", false,
                         notice(-3, "请重新登录！"));
}

void TovoShareSDK::onRequestResultWithEngine_requestDidSucceedWithResult(
    WBEngine& engine, const std::optional<core::Value>& result) {
    deliverRequestResult(engine, "-[TovoShareSDK onRequestResultWithEngine:requestDidSucceedWithResult:]",
                         true, result);
}

void TovoShareSDK::onRequestResultWithEngine_requestDidFailWithError(WBEngine& engine,
                                                                     const core::Error& error) {
    deliverRequestResult(engine, "-[TovoShareSDK onRequestResultWithEngine:requestDidFailWithError:]", false,
                         noticeOf(error));
}

void TovoShareSDK::deliverRequestResult(WBEngine& engine, const char* name, bool success,
                                        const std::optional<core::Value>& notice) {
    auto keepAlive = shared_from_this();
    // WeChat's reports are sends whatever the record says; the QQ engine labels its record.
    bool weixin = dynamic_cast<WBWXEngine*>(&engine) != nullptr;
    WBRequestType requestType = WBRequestTypeShare;
    if (!weixin && engine.request())
        requestType = engine.request()->wbRequesetType();
    if (requestType != WBRequestTypeCheckFollow && requestType != WBRequestTypeFollow &&
        requestType != WBRequestTypeUserInfo && requestType != WBRequestTypeShare) {
        core::log("%s\n TovoShareSDK 没有处理的情况 engine.request.wbRequesetType = %d", name, requestType);
        return;
    }
    auto delegate = m_delegate.lock();
    if (!delegate)
        return;
    auto operations = delegate->optionalOperations();
    ShareType type = engine.type();
    if (requestType == WBRequestTypeCheckFollow) {
        if (operations.onCheckFollowSuccess_notice_type)
            operations.onCheckFollowSuccess_notice_type(success, notice, type);
    } else if (requestType == WBRequestTypeFollow) {
        if (operations.onFollowSuccess_notice_type)
            operations.onFollowSuccess_notice_type(success, notice, type);
    } else if (requestType == WBRequestTypeUserInfo) {
        // A success carries the user's information as its notice too; a failure carries none.
        if (operations.onGetUserInfoSuccess_notice_userInfo_type)
            operations.onGetUserInfoSuccess_notice_userInfo_type(success, notice,
                                                                 success ? notice : std::nullopt, type);
    } else if (operations.onShareSuccess_notice_type) {
        operations.onShareSuccess_notice_type(success, notice, type);
    }
}

void TovoShareSDK::onResponseToEngine_message(WBEngine& engine,
                                              const std::shared_ptr<const wechat::MediaMessage>& message) {
    auto keepAlive = shared_from_this();
    auto delegate = m_delegate.lock();
    core::log("-------------------%s-----------------, %@, %@", "-[TovoShareSDK onResponseToEngine:message:]",
              ObjectDescription::className(typeid(engine)), ObjectDescription::of(delegate));
    if (!dynamic_cast<WBWXEngine*>(&engine) || !delegate)
        return;
    // Always the chat: WeChat asks from a conversation, whatever the engine last sent to.
    delegate->onResponseSuccess_message_type(true, message, ShareTypeWeixinSession);
}

void TovoShareSDK::setWebView(const std::shared_ptr<ui::View>& webView) {
    auto display = m_displayDelegate.lock();
    if (!display)
        return;
    if (auto operation = display->optionalOperations().setWebView)
        operation(webView);
}

void TovoShareSDK::beginToAuthorize() {
    auto display = m_displayDelegate.lock();
    if (!display)
        return;
    if (auto operation = display->optionalOperations().beginToAuthorize)
        operation();
}

void TovoShareSDK::endToAuthorize() {
    auto display = m_displayDelegate.lock();
    if (!display)
        return;
    if (auto operation = display->optionalOperations().endToAuthorize)
        operation();
}
