#pragma once

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Storyboard.h"

#include <memory>

// The app's storyboard: its scenes by identifier, with the navigation shell as the initial scene.
std::shared_ptr<ui::Storyboard> makeMainStoryboard();

// The scenes of each group of screens, each group in a file of its own
// (MainStoryboard+<Group>.cpp); makeMainStoryboard registers them all.

// "MainViewController", the navigation shell's root, with its tab buttons and settings button.
void registerMainScenes(ui::Storyboard& storyboard);

// "UserGuideViewController", the first-run guide with its pages.
void registerGuideScenes(ui::Storyboard& storyboard);

// "SettingViewController" with its cell prototype "SettingCell", and "FeedBackViewController".
void registerSettingsScenes(ui::Storyboard& storyboard);

// The sticker grids: "ExpressionLibraryViewController" with its cell prototype
// "ExpressionLibraryCell", "ExpressionPreviewController" (the pack screen) and
// "RecentExpressionViewController", both with "ExpressionPreviewCell".
void registerGridScenes(ui::Storyboard& storyboard);

// The back button of a pushed screen's scene, for the left of its navigation item: "‹ 返回",
// sending the screen's onBackButtonClicked. Tests and scripts find it as "back".
template <class Screen>
std::shared_ptr<ui::BarButtonItem> makeBackButtonItem(const std::shared_ptr<Screen>& screen) {
    auto item = std::make_shared<ui::BarButtonItem>("‹ 返回");
    item->setTarget_action(screen, &Screen::onBackButtonClicked);
    item->setAccessibilityIdentifier("back");
    return item;
}
