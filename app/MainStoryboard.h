#pragma once

#include "platform/ui/Storyboard.h"

#include <memory>

// The app's storyboard: its scenes by identifier, with the navigation shell as the initial scene.
std::shared_ptr<ui::Storyboard> makeMainStoryboard();
