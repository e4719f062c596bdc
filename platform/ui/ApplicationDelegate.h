#pragma once

#include "platform/core/Data.h"
#include "platform/core/URL.h"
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

    // A URL handed to the app from outside (another app returning, a launch by URL). The
    // application asks the newer operation (with the options: source application and so on) when
    // the delegate answers it, else the older one; an operation left unanswered (none, the
    // default) is not implemented. The answer says whether the app handled the URL.
    virtual std::optional<bool> application_openURL_options(Application&, const core::URL&,
                                                            const core::Value::Dictionary& /*options*/) {
        return std::nullopt;
    }
    virtual std::optional<bool> application_handleOpenURL(Application&, const core::URL&) {
        return std::nullopt;
    }
    // The system hands the app a device token or a remote notification's payload.
    virtual void application_didRegisterForRemoteNotificationsWithDeviceToken(Application&,
                                                                              const core::Data& /*token*/) {}
    virtual void application_didReceiveRemoteNotification(Application&,
                                                          const core::Value::Dictionary& /*payload*/) {}

    // The window the platform makes from the storyboard; a delegate without one ignores it.
    virtual std::shared_ptr<Window> window() const { return nullptr; }
    virtual void setWindow(std::shared_ptr<Window>) {}
};

} // namespace ui
