#pragma once

#include "app/FeedBackViewController.h"
#include "app/MainStoryboard.h"
#include "app/SettingViewCell.h"
#include "app/SettingViewController.h"
#include "platform/core/FileManager.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "tests/app/AppTestEnvironment.h"

#include <initializer_list>
#include <memory>
#include <string>

// The app's navigation shell on display with the settings screen pushed onto it, as the main
// screen will push it, and the shipped icons and texts in the temporary bundle.
class SettingsScreensFixture : public AppTestEnvironment {
protected:
    SettingsScreensFixture() {
        copyResources({"setting_img_star.png", "setting_img_star@2x.png", "setting_img_star@3x.png",
                       "setting_img_feedback.png", "setting_img_feedback@2x.png",
                       "setting_img_feedback@3x.png", "Localizable.strings"});
        settings = pushSettings();
    }

    void copyResources(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            auto bytes = core::FileManager::readFile(std::string(STICKERS_RESOURCES_DIR) + "/" + name);
            ASSERT_TRUE(bytes) << name;
            bundle.write(name, *bytes);
        }
    }

    // Pushes a new settings screen and lets its slide end.
    std::shared_ptr<SettingViewController> pushSettings() {
        auto screen = std::dynamic_pointer_cast<SettingViewController>(
            storyboard->instantiateViewControllerWithIdentifier("SettingViewController"));
        EXPECT_NE(screen, nullptr);
        if (!screen)
            return nullptr;
        shell->pushViewController_animated(screen, true);
        advance(1);
        return screen;
    }

    std::shared_ptr<SettingViewCell> cellInSection(std::size_t section) {
        auto table = settings->tableView();
        return std::dynamic_pointer_cast<SettingViewCell>(table ? table->cellForRowAtIndexPath({section, 0})
                                                                : nullptr);
    }

    // The screen's back button as the bar shows it; none while the screen's item is not on the bar.
    std::shared_ptr<ui::View> backButtonOf(ui::ViewController& screen) {
        auto item = screen.navigationItem()->leftBarButtonItem();
        return item ? shell->navigationBar()->viewForBarButtonItem(*item) : nullptr;
    }

    std::shared_ptr<ui::Storyboard> storyboard = makeMainStoryboard();
    std::shared_ptr<ui::NavigationController> shell =
        std::dynamic_pointer_cast<ui::NavigationController>(storyboard->instantiateInitialViewController());
    std::shared_ptr<ui::Window> window = showInWindow(shell);
    std::shared_ptr<SettingViewController> settings;
};
