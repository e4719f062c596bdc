#pragma once

#include "app/AlertGuideManager.h"
#include "app/ExpressionDataManager.h"
#include "app/ImageCache.h"
#include "app/ShareManager.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Settings.h"
#include "platform/core/UserDefaults.h"
#include "platform/services/feedback/FeedbackClient.h"
#include "platform/services/onlineconfig/OnlineConfigClient.h"
#include "platform/services/scriptpatch/ScriptPatchClient.h"
#include "platform/services/statistics/StatisticsClient.h"
#include "share/TovoShareSDK.h"
#include "support/FeedbackFormUmeng.h"
#include "support/OrrinAppSupport.h"
#include "tests/fixtures/WriteSettings.h"
#include "tests/fixtures/ui/ApplicationTestEnvironment.h"

#include <string>
#include <vector>

// The application fixture with the app's and its libraries' shared instances put back before and
// after each test, and the first-run guide marked as dismissed: the prompt manager without window or flags,
// the support library's clients, callback and delegate, no share coordinator or facade, no script-patch
// calls, and no catalogue or preview cache until a test uses one. The bundle's settings carry test
// values (never a real account's).
class AppTestEnvironment : public testing_support::ApplicationTestEnvironment {
protected:
    static constexpr const char* statisticsKey = "00112233445566778899aabb";
    static constexpr const char* appStoreURL = "itms-apps://apps.example.com/app/id123456789";

    AppTestEnvironment() {
        resetShared();
        testing_support::writeSettings(bundle, testSettings());
        // As after a first run: the shell shows the main screen without the guide over it.
        // Tests of the guide remove the flag.
        core::UserDefaults::standard().setBool("isUserGuideShown", true);
    }
    ~AppTestEnvironment() override {
        resetShared(); // no worker outlives the temporary home
        core::Settings::reload();
    }

    static core::Value::Dictionary testSettings() {
        return {{"ScriptPatchAppKey", "0123456789abcdef"},
                {"StatisticsAppKey", statisticsKey},
                {"StatisticsChannelID", "Kavari"},
                {"AppStoreHost", "apps.example.com"},
                {"AppStoreID", "123456789"}};
    }

    static void resetShared() {
        auto manager = AlertGuideManager::sharedInstance();
        manager->setWindow(nullptr);
        manager->setIsShowingAlert(false);
        manager->setIsGrayConfigFetched(false);
        statistics::StatisticsClient::shared().resetForTesting();
        onlineconfig::OnlineConfigClient::shared().resetForTesting();
        feedback::FeedbackClient::shared().resetForTesting();
        OrrinAppSupport::sharedInstance()->setRemoteNotiCallBack({});
        FeedbackFormUmeng::sharedInstance()->setDelegate({});
        ShareManager::resetForTesting();
        TovoShareSDK::destroyed();
        scriptpatch::ScriptPatchClient::resetForTesting();
        // Made again on first use, from this test's bundle and home.
        ExpressionDataManager::resetForTesting();
        ImageCache::resetForTesting();
    }

    // The online parameters an earlier launch left in the home directory.
    void storeParameters(const core::Value::Dictionary& parameters) {
        onlineconfig::OnlineConfigClient::shared().resetForTesting();
        home.write("Library/OnlineConfig/parameters.plist",
                   *core::PropertyList::toXml(core::Value(parameters)));
    }

    static std::vector<std::string> recordedEvents() {
        std::vector<std::string> names;
        for (auto& event : statistics::StatisticsClient::shared().storedEvents())
            names.push_back(event.name);
        return names;
    }
};
