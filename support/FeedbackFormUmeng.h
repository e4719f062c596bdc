#pragma once

#include "platform/core/Data.h"
#include "platform/core/Value.h"
#include "support/FeedbackFromUmengViewController.h"
#include "support/RemoteNotificationDelegate.h"

#include <memory>
#include <string>

// Starts the feedback client and builds the feedback screen. Its push hooks are where device
// tokens and remote notifications end.
class FeedbackFormUmeng {
public:
    static std::shared_ptr<FeedbackFormUmeng> sharedInstance();

    FeedbackFormUmeng(const FeedbackFormUmeng&) = delete;
    FeedbackFormUmeng& operator=(const FeedbackFormUmeng&) = delete;

    // Gives the feedback client the key, then switches its logging and its voice messages on. The
    // launch options are not read.
    void startWithAppKey_launchOptions(const std::string& appKey,
                                       const core::Value::Dictionary& launchOptions);
    void registerDeviceToken(const core::Data& deviceToken);
    void didReceiveRemoteNotification(const core::Value::Dictionary& payload);
    // A new feedback screen at every call, owned by the caller, with the title and the messages
    // screen's status-bar-hidden layout setting.
    std::shared_ptr<FeedbackFromUmengViewController>
    getFeedbackViewController_withTitle(bool statusBarHidden, const std::string& title);

    // Held, never called.
    std::weak_ptr<RemoteNotificationDelegate> delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<RemoteNotificationDelegate> delegate) { m_delegate = std::move(delegate); }

private:
    FeedbackFormUmeng() = default;

    std::weak_ptr<RemoteNotificationDelegate> m_delegate;
};
