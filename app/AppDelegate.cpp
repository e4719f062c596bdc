#include "app/AppDelegate.h"

#include "platform/core/Settings.h"
#include "platform/services/scriptpatch/ScriptPatchClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/UserNotificationSettings.h"

bool AppDelegate::application_didFinishLaunchingWithOptions(ui::Application&, const LaunchOptions&) {
    // Script patching comes before anything else of the launch. A bundle without the key (a
    // broken install) starts the client with none; the launch goes on either way.
    scriptpatch::ScriptPatchClient::startWithAppKey(core::Settings::string("ScriptPatchAppKey").value_or(""));
    scriptpatch::ScriptPatchClient::sync();

    using Type = ui::UserNotificationType;
    ui::Application::sharedApplication().registerUserNotificationSettings(
        ui::UserNotificationSettings::settingsForTypes_categories(Type::Badge | Type::Sound | Type::Alert,
                                                                  std::nullopt));

    // Next in the launch, in this order: the window goes to the prompt manager, then the
    // app-support library starts (both join the launch with their own parts of the app).

    return true;
}

void AppDelegate::applicationWillResignActive(ui::Application&) {}

void AppDelegate::applicationDidEnterBackground(ui::Application&) {}

void AppDelegate::applicationWillEnterForeground(ui::Application&) {}

void AppDelegate::applicationDidBecomeActive(ui::Application&) {}

void AppDelegate::applicationWillTerminate(ui::Application&) {}
