#pragma once

#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Responder.h"

#include <memory>

// The application's delegate. Its launch starts remote script patching and registers the
// user-notification settings; its five life-cycle operations do nothing, since the screens and
// the prompts observe the life-cycle notifications themselves. It keeps the window that the
// platform makes from the storyboard before the launch.
class AppDelegate : public ui::Responder, public ui::ApplicationDelegate {
public:
    bool application_didFinishLaunchingWithOptions(ui::Application& application,
                                                   const LaunchOptions& launchOptions) override;
    void applicationWillResignActive(ui::Application& application) override;
    void applicationDidEnterBackground(ui::Application& application) override;
    void applicationWillEnterForeground(ui::Application& application) override;
    void applicationDidBecomeActive(ui::Application& application) override;
    void applicationWillTerminate(ui::Application& application) override;

    std::shared_ptr<ui::Window> window() const override { return m_window; }
    void setWindow(std::shared_ptr<ui::Window> window) override { m_window = std::move(window); }

private:
    std::shared_ptr<ui::Window> m_window;
};
