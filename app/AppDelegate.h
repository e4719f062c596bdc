#pragma once

#include "platform/core/Value.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Responder.h"

#include <memory>

// The application's delegate. Its launch starts remote script patching, registers the
// user-notification settings, hands the window to the prompt manager and starts the app-support
// library; its five life-cycle operations do nothing, since the screens and the prompts observe
// the life-cycle notifications themselves. It keeps the window that the platform makes from the
// storyboard before the launch. URLs from outside (the chat apps returning) go to the share
// library; device tokens and remote notifications to the app-support library.
class AppDelegate : public ui::Responder, public ui::ApplicationDelegate {
public:
    // The callback the support library keeps for remote notifications: writes the payload to the
    // console. Nothing calls it.
    static void logRemoteNotification(const core::Value::Dictionary& payload);

    bool application_didFinishLaunchingWithOptions(ui::Application& application,
                                                   const LaunchOptions& launchOptions) override;
    void applicationWillResignActive(ui::Application& application) override;
    void applicationDidEnterBackground(ui::Application& application) override;
    void applicationWillEnterForeground(ui::Application& application) override;
    void applicationDidBecomeActive(ui::Application& application) override;
    void applicationWillTerminate(ui::Application& application) override;

    // Both answer what the share library answers for the URL; the options are not read.
    std::optional<bool> application_handleOpenURL(ui::Application& application,
                                                  const core::URL& url) override;
    std::optional<bool> application_openURL_options(ui::Application& application, const core::URL& url,
                                                    const core::Value::Dictionary& options) override;
    void application_didRegisterForRemoteNotificationsWithDeviceToken(ui::Application& application,
                                                                      const core::Data& token) override;
    void application_didReceiveRemoteNotification(ui::Application& application,
                                                  const core::Value::Dictionary& payload) override;

    std::shared_ptr<ui::Window> window() const override { return m_window; }
    void setWindow(std::shared_ptr<ui::Window> window) override { m_window = std::move(window); }

private:
    std::shared_ptr<ui::Window> m_window;
};
