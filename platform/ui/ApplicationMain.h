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

// The launch options of a process started with these arguments. The desktop starts an app to
// open a URL by passing the URL as its one argument ("stickers wx123://response?..."): that
// makes launch options holding it under ApplicationLaunchOptionsURLKey. No argument gives none;
// an argument that is not an absolute URL, and any further argument, is left out with a note on
// the console (which does not repeat it: URLs may carry tokens).
Application::LaunchOptions launchOptionsFromArguments(int argc, const char* const* argv);

// The entry of an app: startApplication with the launch options of its arguments, then the main
// run loop until the process is asked to end. SIGINT or SIGTERM makes the loop deliver the
// application's termination (resign active, enter background, will terminate) and stop; then
// this answers 0.
int applicationMain(int argc, char** argv, const std::shared_ptr<Storyboard>& storyboard,
                    const ApplicationDelegateFactory& makeDelegate);

} // namespace ui
