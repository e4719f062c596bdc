#pragma once

#include "platform/ui/Application.h"

#include <functional>
#include <memory>

namespace ui {

class ApplicationDelegate;
class Storyboard;

using ApplicationDelegateFactory = std::function<std::shared_ptr<ApplicationDelegate>()>;

// The application's start, up to the main run loop: makes the delegate and gives it to the
// shared application; makes a window the size of the screen whose root is the storyboard's
// initial scene and hands it to the delegate; then launches (the delegate's launch callback, the
// did-finish-launching notification, the window shown, did-become-active). Answers what the
// launch callback answered.
bool startApplication(const std::shared_ptr<Storyboard>& storyboard,
                      const ApplicationDelegateFactory& makeDelegate,
                      const Application::LaunchOptions& launchOptions = std::nullopt);

// The entry of an app: startApplication, then the main run loop until the process is asked to
// end. SIGINT or SIGTERM makes the loop deliver the application's termination (resign active,
// enter background, will terminate) and stop; then this answers 0. The arguments are the
// process's; the platform reads none of them.
int applicationMain(int argc, char** argv, const std::shared_ptr<Storyboard>& storyboard,
                    const ApplicationDelegateFactory& makeDelegate);

} // namespace ui
