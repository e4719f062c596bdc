#include "app/AppDelegate.h"

#include "app/MainStoryboard.h"
#include "app/NavigaitonController.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Settings.h"
#include "platform/services/scriptpatch/ScriptPatchClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationMain.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/ui/ApplicationTestEnvironment.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using Call = scriptpatch::ScriptPatchClient::Call;

namespace {

// Not a real account's key; the bundle's own never appears in tests.
const std::string testKey = "0123456789abcdef";

} // namespace

class AppDelegateTest : public testing_support::ApplicationTestEnvironment {
protected:
    AppDelegateTest() {
        writeSettings(core::Value::Dictionary{{"ScriptPatchAppKey", testKey}});
        scriptpatch::ScriptPatchClient::reset();
        // What the system's prompt would see: the registration, and how far script patching had got.
        application.setUserNotificationRegistrationHandler(
            [this](const ui::UserNotificationSettings& settings) {
                registrations.push_back({settings, scriptpatch::ScriptPatchClient::calls()});
            });
    }
    ~AppDelegateTest() override {
        scriptpatch::ScriptPatchClient::reset();
        core::Settings::reload();
    }

    void writeSettings(const core::Value::Dictionary& settings) {
        core::PropertyList::writeFile(bundle / "Settings.plist", core::Value(settings));
        core::Settings::reload();
    }

    struct Registration {
        ui::UserNotificationSettings settings;
        std::vector<Call> scriptPatchCallsBefore;
    };

    ui::Application& application = ui::Application::sharedApplication();
    std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
    std::vector<Registration> registrations;
};

TEST_F(AppDelegateTest, LaunchStartsScriptPatchingFirstThenRegistersBadgeSoundAndAlert) {
    EXPECT_TRUE(delegate->application_didFinishLaunchingWithOptions(application, std::nullopt));
    std::vector<Call> started{{Call::Kind::Start, testKey}, {Call::Kind::Sync, {}}};
    EXPECT_EQ(scriptpatch::ScriptPatchClient::calls(), started);
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].scriptPatchCallsBefore, started);
    EXPECT_EQ(static_cast<unsigned>(registrations[0].settings.types()), 7u);
    EXPECT_EQ(registrations[0].settings.categories(), std::nullopt);
    EXPECT_EQ(application.currentUserNotificationSettings(), registrations[0].settings);
    // The key is a setting: it is never written out.
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find(testKey), std::string::npos) << line;
}

TEST_F(AppDelegateTest, EveryLaunchAnswersTrueAndRegistersAgainWhateverTheOptions) {
    std::vector<std::optional<core::Value::Dictionary>> options{
        std::nullopt, core::Value::Dictionary{},
        core::Value::Dictionary{{"url", "wx0000000000000000://oauth"}}};
    for (const auto& launchOptions : options)
        EXPECT_TRUE(delegate->application_didFinishLaunchingWithOptions(application, launchOptions));
    EXPECT_EQ(registrations.size(), options.size());
    EXPECT_EQ(scriptpatch::ScriptPatchClient::calls().size(), 2 * options.size());
}

TEST_F(AppDelegateTest, ABundleWithoutTheKeyStillLaunches) {
    writeSettings({});
    EXPECT_TRUE(delegate->application_didFinishLaunchingWithOptions(application, std::nullopt));
    EXPECT_EQ(scriptpatch::ScriptPatchClient::calls(),
              (std::vector<Call>{{Call::Kind::Start, ""}, {Call::Kind::Sync, {}}}));
    EXPECT_EQ(registrations.size(), 1u);
}

TEST_F(AppDelegateTest, TheAppStartsOnTheNavigationShellAndItsLifeCycleOperationsDoNothing) {
    std::shared_ptr<AppDelegate> made;
    EXPECT_TRUE(ui::startApplication(makeMainStoryboard(), [&] {
        made = std::make_shared<AppDelegate>();
        return made;
    }));
    // The window came from the storyboard before the launch callback ran, and shows now.
    auto window = made->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    auto shell = std::dynamic_pointer_cast<NavigaitonController>(window->rootViewController());
    ASSERT_NE(shell, nullptr);
    ASSERT_EQ(shell->viewControllers().size(), 1u);
    EXPECT_EQ(shell->topViewController()->appearanceState(), ui::AppearanceState::Appeared);
    EXPECT_EQ(registrations.size(), 1u);

    auto callsBefore = scriptpatch::ScriptPatchClient::calls();
    log.clear();
    application.enterBackground();
    application.enterForeground();
    application.terminate();
    EXPECT_EQ(scriptpatch::ScriptPatchClient::calls(), callsBefore);
    EXPECT_EQ(registrations.size(), 1u);
    EXPECT_EQ(made->window(), window);
    EXPECT_EQ(window->rootViewController(), shell);
    EXPECT_TRUE(log.lines().empty());
}
