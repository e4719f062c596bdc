#pragma once

#include "platform/ui/Storyboard.h"

#include <memory>

// The app's storyboard: its scenes by identifier, with the navigation shell as the initial scene.
std::shared_ptr<ui::Storyboard> makeMainStoryboard();

// The scenes of each group of screens, each group in a file of its own
// (MainStoryboard+<Group>.cpp); makeMainStoryboard registers them all.

// "SettingViewController" with its cell prototype "SettingCell", and "FeedBackViewController".
void registerSettingsScenes(ui::Storyboard& storyboard);
