/*
 * Checks how UpgradeConfig reads online parameters: a loopback HTTP server answers /config with a
 * JSON body the test sets, the online config client fetches it, and the fixture counts the finish
 * notifications. Each launchWith points the client at the server through Settings.plist, resets
 * the client and waits for exactly one more notification, so several launches in one test each
 * start from the same client state.
 */
#include "support/UpgradeConfig.h"

#include "tests/fixtures/LoopbackServer.h"
#include "tests/fixtures/WriteSettings.h"
#include "tests/support/SupportFixture.h"

#include <mutex>

using testing_support::LoopbackServer;

class UpgradeConfigTest : public SupportFixture {
protected:
    UpgradeConfigTest()
        : server([this](httplib::Server& s) {
              s.Get("/config", [this](const httplib::Request&, httplib::Response& r) {
                  // The handler runs on the server's thread, so answer is read under the same
                  // mutex that launchWith writes it under.
                  std::lock_guard lock(mutex);
                  r.set_content(answer, "application/json");
              });
          }) {}

    // The parameters this launch's update brings: the server's answer, stored and read back.
    void launchWith(std::string json) {
        {
            std::lock_guard lock(mutex);
            answer = std::move(json);
        }
        testing_support::writeSettings(bundle,
                                       {{onlineconfig::OnlineConfigClient::serverSetting, server.url()}});
        onlineconfig::OnlineConfigClient::shared().resetForTesting();
        // Counting from the current total lets one test launch several times.
        int before = notifications;
        onlineconfig::OnlineConfigClient::shared().updateWithAppKey("key");
        waitForNotifications(before + 1);
    }

    std::mutex mutex;
    std::string answer;
    LoopbackServer server;
};

TEST_F(UpgradeConfigTest, ScoreAlertIsOnOnlyForExactlyOne) {
    const std::pair<const char*, bool> cases[] = {
        {R"("1")", true},   {"1", true}, // a stored number reads as its text
        {"true", true},                  // so does a boolean, as the number 1
        {R"("0")", false},  {R"("01")", false}, {R"("true")", false}, {R"("")", false},
        {R"(" 1")", false}, {R"("1 ")", false}, {"2", false},         {"null", false},
    };
    for (auto& [value, on] : cases) {
        SCOPED_TRACE(value);
        // For the case "2" the body is {"ONLINE_CONFIG_SCORE_ALERT": 2}, which leaves the alert
        // off.
        launchWith(std::string(R"({"ONLINE_CONFIG_SCORE_ALERT": )") + value + "}");
        EXPECT_EQ(UpgradeConfig::isDisplayShowScoreAlert(), on);
    }
    // A body without the key leaves the switch off.
    launchWith("{}");
    EXPECT_FALSE(UpgradeConfig::isDisplayShowScoreAlert());
}

TEST_F(UpgradeConfigTest, CustomParameterComesBackAsStored) {
    EXPECT_EQ(UpgradeConfig::getCustomeOnlineConfig("ONLINE_CONFIG_AD_ENABLE"),
              std::nullopt); // nothing stored yet
    // String values keep their spaces and leading zero, and a number comes back as its text.
    launchWith(R"({"ONLINE_CONFIG_AD_ENABLE": " 01", "COUNT": 1})");
    EXPECT_EQ(UpgradeConfig::getCustomeOnlineConfig("ONLINE_CONFIG_AD_ENABLE"), " 01");
    EXPECT_EQ(UpgradeConfig::getCustomeOnlineConfig("COUNT"), "1");
    EXPECT_EQ(UpgradeConfig::getCustomeOnlineConfig("MISSING"), std::nullopt);
}

TEST_F(UpgradeConfigTest, FirstLaunchOfflineLeavesEverySwitchOff) {
    testing_support::writeSettings(
        bundle, {{onlineconfig::OnlineConfigClient::serverSetting, LoopbackServer::unusedUrl()}});
    OrrinAppSupport::startUmengWithAppKey_launchOptions_remoteNotiCallBack_channelID(
        "key", core::Value::Dictionary{}, [](const core::Value::Dictionary&) {}, "Kavari");
    // Nothing is sent during the start call itself; the one notification comes after the fetch
    // from the unused address, with no user info.
    EXPECT_EQ(notifications, 0);
    waitForNotifications(1);
    EXPECT_TRUE(lastUserInfo.isNull());
    EXPECT_FALSE(UpgradeConfig::isDisplayShowScoreAlert());
    EXPECT_EQ(UpgradeConfig::getCustomeOnlineConfig("ONLINE_CONFIG_AD_ENABLE"), std::nullopt);
}
