/*
 * Forwards the support library's class operations to two process-wide objects: the statistics
 * proxy and the feedback wrapper. Starting always goes through the proxy. Only when launch options
 * are given does it also store the push callback on the shared instance, make that instance the
 * feedback wrapper's delegate, and start the feedback client. A payload arriving through the
 * virtual operation then reaches the stored callback.
 */
#include "support/OrrinAppSupport.h"

#include "support/FeedbackFormUmeng.h"
#include "support/TovoUmengProxy.h"

void OrrinAppSupport::startUmengWithAppKey_launchOptions_remoteNotiCallBack_channelID(
    const std::string& appKey, const std::optional<core::Value::Dictionary>& launchOptions,
    RemoteNotiCallBack remoteNotiCallBack, const std::string& channelID) {
    TovoUmengProxy::sharedInstance()->startStatisticsWithAppKey_channelID(appKey, channelID);
    // Returning here leaves any callback stored by an earlier start as it was, and leaves the
    // feedback wrapper without a delegate from this call.
    if (!launchOptions)
        return;
    sharedInstance()->setRemoteNotiCallBack(std::move(remoteNotiCallBack));
    FeedbackFormUmeng::sharedInstance()->setDelegate(sharedInstance());
    // The optional is dereferenced only after the check above has ruled out none.
    FeedbackFormUmeng::sharedInstance()->startWithAppKey_launchOptions(appKey, *launchOptions);
}

void OrrinAppSupport::setLogEnabled(bool enabled) {
    TovoUmengProxy::sharedInstance()->setLogEnabled(enabled);
}

void OrrinAppSupport::registerDeviceToken(const core::Data& deviceToken) {
    FeedbackFormUmeng::sharedInstance()->registerDeviceToken(deviceToken);
}

void OrrinAppSupport::didReceiveRemoteNotification(const core::Value::Dictionary& payload) {
    FeedbackFormUmeng::sharedInstance()->didReceiveRemoteNotification(payload);
}

std::shared_ptr<ui::ViewController>
OrrinAppSupport::getFeedbackViewController_withTitle(bool statusBarHidden, const std::string& title) {
    return FeedbackFormUmeng::sharedInstance()->getFeedbackViewController_withTitle(statusBarHidden, title);
}

std::shared_ptr<OrrinAppSupport> OrrinAppSupport::sharedInstance() {
    // A function-local static is built once, even under concurrent first calls, and lives until
    // exit. The constructor is private, which is why this uses new rather than make_shared.
    static std::shared_ptr<OrrinAppSupport> instance(new OrrinAppSupport);
    return instance;
}

void OrrinAppSupport::didReceiveRemoteNotification(const core::Value& payload) {
    if (!m_remoteNotiCallBack)
        return;
    // The pointer is null when the payload holds no dictionary. The conditional yields a temporary
    // dictionary either way, so the callback gets a copy, never a reference into the payload.
    auto* dictionary = payload.asDictionary();
    m_remoteNotiCallBack(dictionary ? *dictionary : core::Value::Dictionary{});
}
