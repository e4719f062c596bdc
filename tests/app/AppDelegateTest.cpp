/*
 * Tests the app delegate's launch and URL handling in the platform's test environment. The areas
 * covered are the order of launch steps, what the support library receives, and the rating prompt
 * across a real launch against a loopback parameters server. They also include how opened URLs
 * reach the share library and where tokens and payloads end up. The fixture takes a snapshot at
 * each notification registration of the script-patch calls, the window handover and the statistics
 * start so far, so one snapshot shows the order. Tests launch either by calling the launch
 * operation on a delegate made here, or through startApplication as the app's main does.
 */
#include "app/AppDelegate.h"

#include "app/AlertGuideManager.h"
#include "app/MainStoryboard.h"
#include "app/NavigaitonController.h"
#include "platform/core/PropertyList.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/core/UserDefaults.h"
#include "platform/services/scriptpatch/ScriptPatchClient.h"
#include "platform/services/wechat/Peer.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationMain.h"
#include "platform/ui/Window.h"
#include "tests/app/AppTestEnvironment.h"
#include "tests/fixtures/LoopbackServer.h"
#include "tests/fixtures/ValuePrinter.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using Call = scriptpatch::ScriptPatchClient::Call;
using core::Value;

namespace {

// Not a real account's key; the bundle's own never appears in tests.
const std::string testKey = "0123456789abcdef";
// The URL scheme used both to register the chat app and to build the reply URLs below.
const std::string weChatAppId = "wx4f8a2c6e1b3d5079";

// A delegate that also notes which URL operations the platform asked, and their answers.
class NotingAppDelegate : public AppDelegate {
public:
    std::optional<bool> application_openURL_options(ui::Application& application, const core::URL& url,
                                                    const Value::Dictionary& options) override {
        // The real delegate answers first. The URL is then noted with " yes" or " no", and an
        // answer of none is noted as no.
        auto answer = AppDelegate::application_openURL_options(application, url, options);
        urls.push_back(url.absoluteString() + (answer.value_or(false) ? " yes" : " no"));
        return answer;
    }
    std::vector<std::string> urls;
};

} // namespace

class AppDelegateTest : public AppTestEnvironment {
protected:
    AppDelegateTest() {
        // The chat peer's registration is shared across tests, so every test starts and ends with
        // it cleared.
        wechat::Peer::resetForTesting();
        // What the system's prompt would see: the registration, and how far the launch had got.
        application.setUserNotificationRegistrationHandler(
            [this](const ui::UserNotificationSettings& settings) {
                // Taken at the moment of registration, so later launch steps do not appear in it.
                registrations.push_back({settings, scriptpatch::ScriptPatchClient::calls(),
                                         AlertGuideManager::sharedInstance()->window() != nullptr,
                                         statistics::StatisticsClient::shared().isStarted()});
            });
    }
    ~AppDelegateTest() override { wechat::Peer::resetForTesting(); }

    void writeSettings(const Value::Dictionary& settings) {
        testing_support::writeSettings(bundle, settings);
    }

    struct Registration {
        ui::UserNotificationSettings settings;
        std::vector<Call> scriptPatchCallsBefore;
        bool windowHandedOverBefore;
        bool supportStartedBefore;
    };

    // Launches through the platform's start, as the app's main does, with the delegate made here.
    template <class Delegate = AppDelegate>
    std::shared_ptr<Delegate> startApp(const ui::Application::LaunchOptions& options = std::nullopt) {
        // Captured by reference and filled only when the platform calls the factory, so it stays
        // null if startApplication never builds the delegate.
        std::shared_ptr<Delegate> made;
        EXPECT_TRUE(ui::startApplication(
            makeMainStoryboard(),
            [&] {
                made = std::make_shared<Delegate>();
                return made;
            },
            options));
        return made;
    }

    ui::Application& application = ui::Application::sharedApplication();
    // Used by tests that call the launch operation directly, bypassing startApplication.
    std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
    std::vector<Registration> registrations;
};

TEST_F(AppDelegateTest, LaunchRunsItsStepsInOrder) {
    writeSettings({{"ScriptPatchAppKey", testKey},
                   {"StatisticsAppKey", statisticsKey},
                   {"StatisticsChannelID", "Kavari"}});
    auto window = std::make_shared<ui::Window>();
    // Set by hand because this launch runs no storyboard.
    delegate->setWindow(window);
    EXPECT_TRUE(delegate->application_didFinishLaunchingWithOptions(application, std::nullopt));

    // Script patching first, then the registration, before the prompt manager and the support
    // library.
    std::vector<Call> started{{Call::Kind::Start, testKey}, {Call::Kind::Sync, {}}};
    EXPECT_EQ(scriptpatch::ScriptPatchClient::calls(), started);
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].scriptPatchCallsBefore, started);
    EXPECT_FALSE(registrations[0].windowHandedOverBefore);
    EXPECT_FALSE(registrations[0].supportStartedBefore);
    // The registered types are compared as their raw value.
    EXPECT_EQ(static_cast<unsigned>(registrations[0].settings.types()), 7u);
    EXPECT_EQ(registrations[0].settings.categories(), std::nullopt);
    // The application keeps the same settings the handler saw.
    EXPECT_EQ(application.currentUserNotificationSettings(), registrations[0].settings);

    EXPECT_EQ(AlertGuideManager::sharedInstance()->window(), window);
    auto& statistics = statistics::StatisticsClient::shared();
    EXPECT_TRUE(statistics.isStarted());
    EXPECT_EQ(statistics.appKey(), statisticsKey);
    EXPECT_EQ(statistics.channelId(), "Kavari");

    // The online parameters arrive on a later turn; the support library says so.
    advance(0);
    // The finished notification reached both the proxy's logging observer, which prints "(null)"
    // for no user information, and the prompt manager, which marks the parameters fetched.
    EXPECT_FALSE(onlineconfig::OnlineConfigClient::shared().isUpdating());
    EXPECT_TRUE(log.contains("online config has fininshed and note = (null)"));
    EXPECT_TRUE(AlertGuideManager::sharedInstance()->isGrayConfigFetched());
    // The keys are settings: they are never written out.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find(testKey), std::string::npos) << line;
        EXPECT_EQ(line.find(statisticsKey), std::string::npos) << line;
    }
}

// The rounds use no options, empty options and options carrying a URL. Every round must start the
// feedback client, set the wrapper's delegate and keep a callback, so the delegate hands the
// support library some options even when it got none.
TEST_F(AppDelegateTest, TheSupportLibraryAlwaysGetsLaunchOptionsSoItStartsFeedbackAndKeepsTheCallback) {
    std::vector<std::optional<Value::Dictionary>> options{
        std::nullopt, Value::Dictionary{},
        Value::Dictionary{{ui::ApplicationLaunchOptionsURLKey, weChatAppId + "://oauth"}}};
    for (const auto& launchOptions : options) {
        SCOPED_TRACE(launchOptions ? Value(*launchOptions).description() : "none");
        // Each round starts from reset shared state, so a client key or callback from the previous
        // round cannot satisfy the checks.
        resetShared();
        EXPECT_TRUE(delegate->application_didFinishLaunchingWithOptions(application, launchOptions));
        auto& feedback = feedback::FeedbackClient::shared();
        // The feedback client is started with the statistics key from the settings.
        EXPECT_EQ(feedback.appKey(), statisticsKey);
        EXPECT_TRUE(feedback.isLogEnabled());
        EXPECT_TRUE(feedback.isVoiceEnabled());
        auto support = OrrinAppSupport::sharedInstance();
        // Compared as the interface pointer the wrapper holds weakly.
        EXPECT_EQ(FeedbackFormUmeng::sharedInstance()->delegate().lock().get(),
                  static_cast<RemoteNotificationDelegate*>(support.get()));
        ASSERT_TRUE(support->remoteNotiCallBack());

        // The kept callback writes the payload to the console, and nothing else.
        log.clear();
        Value::Dictionary payload{{"aps", Value::Dictionary{{"alert", "你好"}}}};
        // The payload goes through the virtual operation, wrapped as a Value holding the
        // dictionary.
        support->didReceiveRemoteNotification(Value(payload));
        EXPECT_EQ(log.lines(), std::vector<std::string>{Value(payload).description()});
    }
    // One registration per launch: three launches give three registrations.
    EXPECT_EQ(registrations.size(), options.size());
}

TEST_F(AppDelegateTest, AFirstLaunchWhoseParametersSwitchTheRatingPromptOnShowsIt) {
    // The loopback server answers the parameters request with the switch on. Its URL replaces the
    // parameters server setting below.
    testing_support::LoopbackServer server([](httplib::Server& s) {
        s.Get("/config", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(R"({"ONLINE_CONFIG_SCORE_ALERT": "1"})", "application/json");
        });
    });
    auto settings = testSettings();
    settings[onlineconfig::OnlineConfigClient::serverSetting] = server.url();
    writeSettings(settings);

    auto made = startApp();
    auto shell = made->window()->rootViewController();
    // Nothing is presented right after launch, because the parameters are still on their way.
    EXPECT_EQ(shell->presentedViewController(), nullptr);
    ASSERT_TRUE(
        core::RunLoop::main().runUntil([&] { return shell->presentedViewController() != nullptr; }, 30));
    auto prompt = std::dynamic_pointer_cast<ui::AlertController>(shell->presentedViewController());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->actions().at(0)->title(), "去好评");
    EXPECT_EQ(core::UserDefaults::standard().objectForKey("showedAlert"), Value(1));
    EXPECT_EQ(recordedEvents(), std::vector<std::string>{"EVENT_SCORE_ALERT_SHOW"});
}

// With empty settings, script patching starts with an empty key and launch still answers true.
TEST_F(AppDelegateTest, ABundleWithoutTheKeysStillLaunches) {
    writeSettings({});
    EXPECT_TRUE(delegate->application_didFinishLaunchingWithOptions(application, std::nullopt));
    EXPECT_EQ(scriptpatch::ScriptPatchClient::calls(),
              (std::vector<Call>{{Call::Kind::Start, ""}, {Call::Kind::Sync, {}}}));
    EXPECT_EQ(registrations.size(), 1u);
    // Without a key no parameters are asked for, so no notification comes.
    advance(1);
    EXPECT_FALSE(AlertGuideManager::sharedInstance()->isGrayConfigFetched());
}

TEST_F(AppDelegateTest, URLsGoToTheShareLibraryAndBothOperationsAnswerAlike) {
    auto weChatReply = weChatAppId + "://response?type=send&code=0";
    // Before any share panel has registered the chat apps, every URL is no, and nothing changes.
    for (const std::string& text :
         {weChatReply, std::string("tencent1104812345://response?type=2"),
          std::string("QQ41DA1939://response?type=2"), std::string("https://example.com/")}) {
        SCOPED_TRACE(text);
        auto url = *core::URL::withString(text);
        // All three forms must answer false: the old operation, the new one with no options, and
        // the new one naming a source application.
        EXPECT_EQ(delegate->application_handleOpenURL(application, url), false);
        EXPECT_EQ(delegate->application_openURL_options(application, url, {}), false);
        EXPECT_EQ(
            delegate->application_openURL_options(
                application, url, {{ui::ApplicationOpenURLOptionsSourceApplicationKey, "com.tencent.xin"}}),
            false);
    }
    // Answering URLs does not register the chat app.
    EXPECT_FALSE(wechat::Peer::registeredAppId());

    // Once WeChat is registered, its reply is handled, whichever operation brings it.
    TovoShareSDK::getInstance()->registerShareType_withAppKey_appSecret_redirectURI(
        ShareTypeWeixinSession, weChatAppId, std::nullopt, std::nullopt);
    auto reply = *core::URL::withString(wechat::Peer::sendReplyUrl(0).value());
    EXPECT_EQ(delegate->application_handleOpenURL(application, reply), true);
    // A source application other than the chat app's does not stop the reply being handled.
    EXPECT_EQ(delegate->application_openURL_options(
                  application, reply, {{ui::ApplicationOpenURLOptionsSourceApplicationKey, "x"}}),
              true);
}

TEST_F(AppDelegateTest, AnAppLaunchedByAURLHandsItToTheShareLibrary) {
    // A share panel of an earlier moment in this run has registered WeChat.
    TovoShareSDK::getInstance()->registerShareType_withAppKey_appSecret_redirectURI(
        ShareTypeWeixinSession, weChatAppId, std::nullopt, std::nullopt);
    auto reply = wechat::Peer::sendReplyUrl(0).value();
    // argv holds the program name and the reply URL, from which launchOptionsFromArguments builds
    // the launch options.
    const char* argv[] = {"stickers", reply.c_str()};
    auto made = startApp<NotingAppDelegate>(ui::launchOptionsFromArguments(2, argv));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->urls.empty()); // handed over once the launch has answered
    advance(0);
    // The launch URL reached the open operation exactly once and was answered yes.
    EXPECT_EQ(made->urls, std::vector<std::string>{reply + " yes"});
}

// A device token and a push payload go through the application. After one turn, no log line
// mentions "aps", so the logging callback never ran.
TEST_F(AppDelegateTest, TokensAndPayloadsReachTheSupportLibraryAndEndThere) {
    auto made = startApp();
    log.clear();
    application.receiveDeviceToken(core::Data::fromString("token"));
    application.receiveRemoteNotification(Value::Dictionary{{"aps", Value::Dictionary{{"alert", "hi"}}}});
    advance(0);
    // The support library drops both: the kept logging callback is not called.
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find("aps"), std::string::npos) << line;
}

TEST_F(AppDelegateTest, TheAppStartsOnTheNavigationShellAndItsLifeCycleOperationsDoNothing) {
    auto made = startApp();
    // The window came from the storyboard before the launch callback ran, and shows now.
    auto window = made->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // The storyboard's window was handed to the prompt manager during launch.
    EXPECT_EQ(AlertGuideManager::sharedInstance()->window(), window);
    auto shell = std::dynamic_pointer_cast<NavigaitonController>(window->rootViewController());
    ASSERT_NE(shell, nullptr);
    ASSERT_EQ(shell->viewControllers().size(), 1u);
    // The shell's only screen has fully appeared.
    EXPECT_EQ(shell->topViewController()->appearanceState(), ui::AppearanceState::Appeared);
    EXPECT_EQ(registrations.size(), 1u);
    advance(0); // the online parameters' notification

    // The snapshot is taken after launch has settled, so only the life-cycle calls below could
    // change it.
    auto callsBefore = scriptpatch::ScriptPatchClient::calls();
    log.clear();
    // Background, foreground and termination must not call script patching, register again, swap
    // the window or root screen, or log anything.
    application.enterBackground();
    application.enterForeground();
    application.terminate();
    EXPECT_EQ(scriptpatch::ScriptPatchClient::calls(), callsBefore);
    EXPECT_EQ(registrations.size(), 1u);
    EXPECT_EQ(made->window(), window);
    EXPECT_EQ(window->rootViewController(), shell);
    EXPECT_TRUE(log.lines().empty());
}
