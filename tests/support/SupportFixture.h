#pragma once

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/services/feedback/FeedbackClient.h"
#include "platform/services/onlineconfig/OnlineConfigClient.h"
#include "platform/services/statistics/StatisticsClient.h"
#include "support/FeedbackFormUmeng.h"
#include "support/OrrinAppSupport.h"
#include "tests/fixtures/TestEnvironment.h"

#include <gtest/gtest.h>

// The usual environment with the support library's shared instances and the clients behind them
// put back to their first state, and the online-parameters notifications counted.
class SupportFixture : public testing_support::TestEnvironment {
protected:
    SupportFixture() {
        resetShared();
        m_observer = core::NotificationCenter::defaultCenter().addObserver(
            onlineconfig::OnlineConfigClient::didFinishNotification,
            &onlineconfig::OnlineConfigClient::shared(), [this](const core::Notification& n) {
                ++notifications;
                lastUserInfo = n.userInfo;
            });
    }
    ~SupportFixture() override {
        core::NotificationCenter::defaultCenter().removeObserver(m_observer);
        resetShared(); // no worker outlives the temporary home
    }

    static void resetShared() {
        statistics::StatisticsClient::shared().resetForTesting();
        onlineconfig::OnlineConfigClient::shared().resetForTesting();
        feedback::FeedbackClient::shared().resetForTesting();
        OrrinAppSupport::sharedInstance()->setRemoteNotiCallBack({});
        FeedbackFormUmeng::sharedInstance()->setDelegate({});
    }

    // Waits for the given number of notifications in all, then runs one more turn so that a
    // further, wrong one would show.
    void waitForNotifications(int count) {
        ASSERT_TRUE(core::RunLoop::main().runUntil(
            [&] {
                return notifications >= count && !onlineconfig::OnlineConfigClient::shared().isUpdating();
            },
            30));
        advance(0);
        EXPECT_EQ(notifications, count);
    }

    int notifications = 0;
    core::Value lastUserInfo;

private:
    core::NotificationCenter::Token m_observer;
};
