#pragma once

#include "platform/core/Data.h"
#include "platform/core/Value.h"
#include "support/RemoteNotificationDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The app-support library's entry point: starts statistics, online parameters and the feedback
// client, and takes the push hooks that the app delegate forwards. All on the main thread.
//
// The feedback screen (getFeedbackViewController_withTitle) joins this class with the UI layer:
// it hands out what FeedbackFormUmeng builds.
class OrrinAppSupport : public RemoteNotificationDelegate {
public:
    using RemoteNotiCallBack = std::function<void(const core::Value::Dictionary& payload)>;

    // Statistics and the online-parameters request always; only with launch options (an empty
    // dictionary counts) also the callback, the feedback wrapper's delegate and the feedback client.
    static void startUmengWithAppKey_launchOptions_remoteNotiCallBack_channelID(
        const std::string& appKey, const std::optional<core::Value::Dictionary>& launchOptions,
        RemoteNotiCallBack remoteNotiCallBack, const std::string& channelID);
    static void setLogEnabled(bool enabled);
    // Both end in the feedback wrapper, which drops them.
    static void registerDeviceToken(const core::Data& deviceToken);
    static void didReceiveRemoteNotification(const core::Value::Dictionary& payload);
    static std::shared_ptr<OrrinAppSupport> sharedInstance();

    OrrinAppSupport(const OrrinAppSupport&) = delete;
    OrrinAppSupport& operator=(const OrrinAppSupport&) = delete;

    // The delegate operation: calls the stored callback, if any, once with the payload (an empty
    // dictionary when the payload is not one).
    void didReceiveRemoteNotification(const core::Value& payload) override;

    const RemoteNotiCallBack& remoteNotiCallBack() const { return m_remoteNotiCallBack; }
    void setRemoteNotiCallBack(RemoteNotiCallBack callBack) { m_remoteNotiCallBack = std::move(callBack); }

private:
    OrrinAppSupport() = default;

    RemoteNotiCallBack m_remoteNotiCallBack;
};
