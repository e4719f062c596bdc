/*
 * Tests the app-support facade's start-up and push hooks against the statistics, feedback and
 * online-config clients, using a fixture that counts online-config notifications and captures the
 * log. start() passes a fixed key and channel, together with a callback that records every payload
 * in received. Proxy registrations persist in the shared notification center across tests, so
 * tests compare observer counts before and after, never absolute numbers.
 */
#include "support/OrrinAppSupport.h"

#include "support/FeedbackFormUmeng.h"
#include "support/TovoUmengProxy.h"
#include "tests/fixtures/LoopbackServer.h"
#include "tests/fixtures/ValuePrinter.h"
#include "tests/fixtures/WriteSettings.h"
#include "tests/support/SupportFixture.h"

using core::Value;

namespace {

const std::string appKey = "0123456789abcdef01234567";
const char* finished = onlineconfig::OnlineConfigClient::didFinishNotification;

} // namespace

class OrrinAppSupportTest : public SupportFixture {
protected:
    OrrinAppSupport::RemoteNotiCallBack recordingCallBack() {
        return [this](const Value::Dictionary& payload) { received.push_back(payload); };
    }
    void start(const std::optional<Value::Dictionary>& launchOptions) {
        OrrinAppSupport::startUmengWithAppKey_launchOptions_remoteNotiCallBack_channelID(
            appKey, launchOptions, recordingCallBack(), "Kavari");
    }
    // Every proxy registration so far, in this process (the fixture's own observer aside).
    static std::size_t proxyObservers() {
        // Subtracts 1 for the fixture's own observer. The rest are proxy registrations from every
        // start so far in this process.
        return core::NotificationCenter::defaultCenter().observerCount(finished) - 1;
    }
    std::vector<std::string> proxyLines() const {
        std::vector<std::string> out;
        for (auto& line : log.lines())
            if (line.rfind("online config has fininshed and note = ", 0) == 0)
                out.push_back(line);
        return out;
    }

    std::vector<Value::Dictionary> received;
};

// With no launch options, statistics start and one proxy registers. The callback, feedback
// delegate, key and switches all stay unset.
TEST_F(OrrinAppSupportTest, WithoutLaunchOptionsOnlyStatisticsAndParametersStart) {
    std::size_t observers = proxyObservers();
    start(std::nullopt);

    auto& statistics = statistics::StatisticsClient::shared();
    EXPECT_TRUE(statistics.isStarted());
    EXPECT_EQ(statistics.appKey(), appKey);
    EXPECT_EQ(statistics.channelId(), "Kavari");
    EXPECT_EQ(static_cast<int>(statistics.reportPolicy()), 0);
    EXPECT_EQ(proxyObservers(), observers + 1);
    // The count is still zero here and reaches 1 only after waitForNotifications. So the
    // notification is posted after the start-up call returns, never inside it.
    EXPECT_EQ(notifications, 0); // after the start-up call, never inside it

    EXPECT_FALSE(OrrinAppSupport::sharedInstance()->remoteNotiCallBack());
    EXPECT_TRUE(FeedbackFormUmeng::sharedInstance()->delegate().expired());
    EXPECT_EQ(feedback::FeedbackClient::shared().appKey(), "");
    EXPECT_FALSE(feedback::FeedbackClient::shared().isLogEnabled());
    EXPECT_FALSE(feedback::FeedbackClient::shared().isVoiceEnabled());

    waitForNotifications(1);
    EXPECT_TRUE(lastUserInfo.isNull()); // first launch, no server: nothing stored
    OrrinAppSupport::didReceiveRemoteNotification(Value::Dictionary{{"aps", "x"}});
    // With no callback stored, the push hook delivers nothing.
    EXPECT_TRUE(received.empty());
}

TEST_F(OrrinAppSupportTest, WithLaunchOptionsEvenEmptyEveryStepRuns) {
    std::size_t observers = proxyObservers();
    // An empty dictionary still counts as present launch options, so every step runs.
    start(Value::Dictionary{});

    EXPECT_TRUE(statistics::StatisticsClient::shared().isStarted());
    EXPECT_EQ(proxyObservers(), observers + 1);
    EXPECT_TRUE(OrrinAppSupport::sharedInstance()->remoteNotiCallBack());
    auto delegate = FeedbackFormUmeng::sharedInstance()->delegate().lock();
    EXPECT_EQ(delegate.get(),
              static_cast<RemoteNotificationDelegate*>(OrrinAppSupport::sharedInstance().get()));
    auto& client = feedback::FeedbackClient::shared();
    EXPECT_EQ(client.appKey(), appKey);
    EXPECT_TRUE(client.isLogEnabled());
    EXPECT_TRUE(client.isVoiceEnabled());
    EXPECT_EQ(notifications, 0);
    waitForNotifications(1);

    // The stored callback is what the delegate operation calls.
    Value::Dictionary payload{{"aps", Value::Dictionary{{"alert", "hi"}}}};
    // Calling the delegate operation directly shows that the stored callback receives the payload
    // unchanged.
    delegate->didReceiveRemoteNotification(Value(payload));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], payload);
}

TEST_F(OrrinAppSupportTest, PushHooksEndInTheFeedbackWrapper) {
    start(Value::Dictionary{});
    log.clear();
    OrrinAppSupport::registerDeviceToken(core::Data::fromString("token"));
    OrrinAppSupport::didReceiveRemoteNotification(Value::Dictionary{{"aps", "x"}});
    EXPECT_TRUE(received.empty());
    // Both push hooks leave no payload and no log line.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(OrrinAppSupportTest, DelegateOperationCallsTheCallbackOnlyWhenOneIsStored) {
    auto support = OrrinAppSupport::sharedInstance();
    RemoteNotificationDelegate& delegate = *support;
    delegate.didReceiveRemoteNotification(Value(Value::Dictionary{{"a", 1}})); // none stored: nothing

    support->setRemoteNotiCallBack(recordingCallBack());
    delegate.didReceiveRemoteNotification(Value(Value::Dictionary{{"a", 1}}));
    // A payload with no value arrives at the callback as an empty dictionary.
    delegate.didReceiveRemoteNotification(Value()); // no payload: an empty dictionary
    EXPECT_EQ(received, (std::vector<Value::Dictionary>{{{"a", 1}}, {}}));
}

TEST_F(OrrinAppSupportTest, ProxyLogsEachNotificationWithTheStoredDictionary) {
    start(Value::Dictionary{});
    waitForNotifications(1);
    auto lines = proxyLines();
    // Each registered proxy logs once per notification, so the line count equals the observer
    // count. With no server answering, each line shows "(null)".
    EXPECT_EQ(lines.size(), proxyObservers()); // one line per registration
    for (auto& line : lines)
        EXPECT_EQ(line, "online config has fininshed and note = (null)");

    testing_support::LoopbackServer server([](httplib::Server& s) {
        s.Get("/config", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(R"({"ONLINE_CONFIG_SCORE_ALERT": "1"})", "application/json");
        });
    });
    // Points the online-config client at a loopback server returning one key, then resets the
    // client so the next start fetches from it. The stored dictionary then shows in each proxy
    // line.
    testing_support::writeSettings(bundle, {{onlineconfig::OnlineConfigClient::serverSetting, server.url()}});
    onlineconfig::OnlineConfigClient::shared().resetForTesting();
    log.clear();
    start(Value::Dictionary{});
    waitForNotifications(2);
    lines = proxyLines();
    EXPECT_EQ(lines.size(), proxyObservers());
    Value stored(Value::Dictionary{{"ONLINE_CONFIG_SCORE_ALERT", "1"}});
    EXPECT_EQ(lastUserInfo, stored);
    for (auto& line : lines)
        EXPECT_EQ(line, "online config has fininshed and note = " + stored.description());
}

TEST_F(OrrinAppSupportTest, LogSwitchReachesTheStatisticsClient) {
    // The facade's log switch is forwarded to the statistics client in both directions.
    OrrinAppSupport::setLogEnabled(true);
    EXPECT_TRUE(statistics::StatisticsClient::shared().isLogEnabled());
    OrrinAppSupport::setLogEnabled(false);
    EXPECT_FALSE(statistics::StatisticsClient::shared().isLogEnabled());
}
