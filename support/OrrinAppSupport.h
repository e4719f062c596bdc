#pragma once

#include "platform/core/Data.h"
#include "platform/core/Value.h"
#include "platform/ui/ViewController.h"
#include "support/RemoteNotificationDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The app-support library's entry point: starts statistics, online parameters and the feedback
// client, takes the push hooks that the app delegate forwards and hands out the feedback screen.
// All on the main thread.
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
    // What the feedback wrapper builds: a new feedback screen at every call, owned by the caller.
    static std::shared_ptr<ui::ViewController> getFeedbackViewController_withTitle(bool statusBarHidden,
                                                                                   const std::string& title);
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
