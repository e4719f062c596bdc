/*
 * Wraps the shared statistics and online-parameters clients behind one process-wide instance.
 * Starting configures statistics with the channel, requests the parameters and subscribes a
 * callback to the parameters' completion notification. That callback only logs what the
 * notification carried. Parameter lookups pass straight through to the online-parameters client,
 * so a value can be read before or after the request finishes.
 */
#include "support/TovoUmengProxy.h"

#include "platform/core/Log.h"
#include "platform/services/onlineconfig/OnlineConfigClient.h"
#include "platform/services/statistics/StatisticsClient.h"

std::shared_ptr<TovoUmengProxy> TovoUmengProxy::sharedInstance() {
    static std::shared_ptr<TovoUmengProxy> instance(new TovoUmengProxy);
    return instance;
}

void TovoUmengProxy::setLogEnabled(bool enabled) {
    statistics::StatisticsClient::shared().setLogEnabled(enabled);
}

void TovoUmengProxy::startStatisticsWithAppKey_channelID(const std::string& appKey,
                                                         const std::string& channelID) {
    statistics::StatisticsClient::shared().startWithAppKey(appKey, statistics::ReportPolicy::BatchAtLaunch,
                                                           channelID);
    onlineconfig::OnlineConfigClient::shared().updateWithAppKey(appKey);
    // The observer block holds only a weak pointer, so the notification center's copy of the block
    // never keeps the proxy alive. If the proxy is gone when the notification comes, the block
    // does nothing.
    std::weak_ptr<TovoUmengProxy> proxy = sharedInstance();
    core::NotificationCenter::defaultCenter().addObserver(
        onlineconfig::OnlineConfigClient::didFinishNotification, nullptr,
        [proxy](const core::Notification& notification) {
            if (auto strong = proxy.lock())
                strong->onlineConfigCallBack(notification);
        });
}

void TovoUmengProxy::onlineConfigCallBack(const core::Notification& notification) {
    // No user information prints as the platform prints a missing object.
    if (notification.userInfo.isNull())
        core::log("online config has fininshed and note = %@", "(null)");
    else
        core::log("online config has fininshed and note = %@", notification.userInfo);
}

std::optional<std::string> TovoUmengProxy::getConfigValueWithKey(std::string_view key) {
    return onlineconfig::OnlineConfigClient::shared().parameter(key);
}
