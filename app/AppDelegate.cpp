#include "app/AppDelegate.h"

#include "app/AlertGuideManager.h"
#include "platform/core/Home.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/services/scriptpatch/ScriptPatchClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/UserNotificationSettings.h"
#include "share/TovoShareSDK.h"
#include "support/OrrinAppSupport.h"

void AppDelegate::logRemoteNotification(const core::Value::Dictionary& payload) {
    core::log("%@", core::Value(payload));
}

bool AppDelegate::application_didFinishLaunchingWithOptions(ui::Application&,
                                                            const LaunchOptions& launchOptions) {
    core::Home::reportIfUnwritable(
        "the recent list, settings such as the dismissed guide, statistics and feedback");
    // Script patching comes before anything else of the launch. A bundle without the key (a
    // broken install) starts the client with none; the launch goes on either way.
    scriptpatch::ScriptPatchClient::startWithAppKey(core::Settings::string("ScriptPatchAppKey").value_or(""));
    scriptpatch::ScriptPatchClient::sync();

    using Type = ui::UserNotificationType;
    ui::Application::sharedApplication().registerUserNotificationSettings(
        ui::UserNotificationSettings::settingsForTypes_categories(Type::Badge | Type::Sound | Type::Alert,
                                                                  std::nullopt));

    // Made here, the prompt manager already observes when the platform announces, after this
    // callback, that launching has finished.
    AlertGuideManager::sharedInstance()->setWindow(m_window);

    // Always a dictionary, so the support library also starts the feedback client and keeps the
    // callback.
    OrrinAppSupport::startUmengWithAppKey_launchOptions_remoteNotiCallBack_channelID(
        core::Settings::string("StatisticsAppKey").value_or(""),
        launchOptions.value_or(core::Value::Dictionary{}), &AppDelegate::logRemoteNotification,
        core::Settings::string("StatisticsChannelID").value_or("Kavari"));

    return true;
}

void AppDelegate::applicationWillResignActive(ui::Application&) {}

void AppDelegate::applicationDidEnterBackground(ui::Application&) {}

void AppDelegate::applicationWillEnterForeground(ui::Application&) {}

void AppDelegate::applicationDidBecomeActive(ui::Application&) {}

void AppDelegate::applicationWillTerminate(ui::Application&) {}

std::optional<bool> AppDelegate::application_handleOpenURL(ui::Application&, const core::URL& url) {
    return TovoShareSDK::getInstance()->handleOpenUrl(url);
}

std::optional<bool> AppDelegate::application_openURL_options(ui::Application& application,
                                                             const core::URL& url,
                                                             const core::Value::Dictionary&) {
    return application_handleOpenURL(application, url);
}

void AppDelegate::application_didRegisterForRemoteNotificationsWithDeviceToken(ui::Application&,
                                                                               const core::Data& token) {
    OrrinAppSupport::registerDeviceToken(token);
}

void AppDelegate::application_didReceiveRemoteNotification(ui::Application&,
                                                           const core::Value::Dictionary& payload) {
    OrrinAppSupport::didReceiveRemoteNotification(payload);
}
