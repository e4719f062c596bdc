#pragma once

#include "app/MainViewController.h"
#include "app/UIColorButton.h"
#include "app/UserGuideViewController.h"
#include "platform/core/Locale.h"
#include "platform/core/UserDefaults.h"
#include "platform/services/ads/Interstitial.h"
#include "platform/services/ads/Peer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"
#include "tests/app/GridScreensFixture.h"

#include <optional>
#include <string>

// The app's shell on display with the main screen at its root, one test pack, the shipped tab
// and guide images and texts, a fresh ad server. The guide counts as dismissed unless a test
// calls firstRun().
class MainScreenFixture : public GridScreensFixture {
protected:
    MainScreenFixture() {
        for (const char* name :
             {"tab_img_check_left", "tab_img_uncheck_left", "tab_img_uncheck_left_press",
              "tab_img_check_right", "tab_img_uncheck_right", "tab_img_uncheck_right_press"})
            for (const char* scale : {"", "@2x", "@3x"})
                bundle.write(std::string(name) + scale + ".png",
                             appResource(std::string(name) + scale + ".png"));
        useCatalogue({{"笑脸", {{"1.png", png(60, 60)}, {"2.png", png(40, 40)}}}});
        startWithAdSettings(std::vector<std::string>{"zh-Hans-CN"});
    }
    ~MainScreenFixture() override { startWithAdSettings(std::nullopt); }

    // The test settings with an ad unit and test device, a fresh ad server and the languages.
    void startWithAdSettings(std::optional<std::vector<std::string>> languages) {
        auto settings = testSettings();
        settings.emplace("AdUnitID", "test-unit");
        settings.emplace("AdTestDeviceID", "test-device");
        testing_support::writeSettings(bundle, settings);
        core::Settings::reload();
        ads::Peer::resetForTesting();
        core::Locale::setPreferredLanguages(std::move(languages));
    }

    static void firstRun() { core::UserDefaults::standard().removeObject(UserGuideViewController::shownKey); }

    // The shell started on the main screen, its first appearance over.
    std::shared_ptr<MainViewController> startMain() {
        startShell();
        advance(0);
        return std::dynamic_pointer_cast<MainViewController>(shell->viewControllers().front());
    }

    void setAdSwitch(const char* value) { storeParameters({{MainViewController::onlineAdSwitchKey, value}}); }
};
