#pragma once

#include "platform/core/Value.h"

#include <memory>
#include <optional>

namespace ui {

class Application;
class Window;

// What the application tells the app about its life. Every operation has a default that does
// nothing (launching answers true), so a delegate overrides only what it answers.
class ApplicationDelegate {
public:
    using LaunchOptions = std::optional<core::Value::Dictionary>;

    virtual ~ApplicationDelegate() = default;

    virtual bool application_didFinishLaunchingWithOptions(Application&, const LaunchOptions&) {
        return true;
    }
    virtual void applicationWillResignActive(Application&) {}
    virtual void applicationDidEnterBackground(Application&) {}
    virtual void applicationWillEnterForeground(Application&) {}
    virtual void applicationDidBecomeActive(Application&) {}
    virtual void applicationWillTerminate(Application&) {}

    // The window the platform makes from the storyboard; a delegate without one ignores it.
    virtual std::shared_ptr<Window> window() const { return nullptr; }
    virtual void setWindow(std::shared_ptr<Window>) {}
};

} // namespace ui
