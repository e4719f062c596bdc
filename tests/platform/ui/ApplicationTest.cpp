/*
 * Tests the shared Application: its life-cycle state machine, the window list, URL opening and
 * receiving, user notification settings, and device tokens and remote notifications. The fixture
 * gives the delegate a window whose root is a RecordingViewController and installs a
 * NotificationRecorder, and all of them write to one CallbackLog. Each expected list therefore
 * shows the delegate call followed by its notification, with view callbacks where a window
 * appears. Input from outside is queued, and only advance(0), one turn of the main loop, delivers
 * it. That is why tests check the log both before and after that turn.
 */
#include "platform/ui/Application.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/URL.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/ui/ApplicationTestEnvironment.h"
#include "tests/fixtures/ui/RecordingViewController.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using testing_support::CallbackLog;
using testing_support::RecordingViewController;
using Lines = std::vector<std::string>;

namespace {

// Each answer this delegate gives can be set by the test, so it can play delegates that accept,
// refuse or ignore a request.
class RecordingDelegate : public ui::ApplicationDelegate {
public:
    explicit RecordingDelegate(CallbackLog log) : m_log(std::move(log)) {}

    bool application_didFinishLaunchingWithOptions(ui::Application&, const LaunchOptions& options) override {
        m_log->push_back(options ? "delegate didFinishLaunching with options"
                                 : "delegate didFinishLaunching");
        // finishLaunching returns this value to its caller.
        return answer;
    }
    void applicationWillResignActive(ui::Application&) override {
        m_log->push_back("delegate willResignActive");
    }
    void applicationDidEnterBackground(ui::Application&) override {
        m_log->push_back("delegate didEnterBackground");
    }
    void applicationWillEnterForeground(ui::Application&) override {
        m_log->push_back("delegate willEnterForeground");
    }
    void applicationDidBecomeActive(ui::Application&) override {
        m_log->push_back("delegate didBecomeActive");
    }
    void applicationWillTerminate(ui::Application&) override { m_log->push_back("delegate willTerminate"); }
    std::optional<bool> application_openURL_options(ui::Application&, const core::URL& url,
                                                    const core::Value::Dictionary& options) override {
        // An empty optional logs nothing and leaves the newer operation unanswered. The
        // application then falls back to application_handleOpenURL.
        if (!newerURLAnswer)
            return std::nullopt;
        m_log->push_back("delegate openURL " + url.absoluteString() + " " +
                         core::Value(options).description());
        return newerURLAnswer;
    }
    std::optional<bool> application_handleOpenURL(ui::Application&, const core::URL& url) override {
        if (!answersOlderURLOperation)
            return std::nullopt;
        m_log->push_back("delegate handleOpenURL " + url.absoluteString());
        // Reports the URL as not handled, but the log line alone is what the tests check.
        return false;
    }
    void application_didRegisterForRemoteNotificationsWithDeviceToken(ui::Application&,
                                                                      const core::Data& token) override {
        // The token's bytes are logged as text, so core::Data::fromString("token") appears as
        // "delegate token token".
        m_log->push_back("delegate token " + std::string(token.view()));
    }
    void application_didReceiveRemoteNotification(ui::Application&,
                                                  const core::Value::Dictionary& payload) override {
        m_log->push_back("delegate notification " + core::Value(payload).description());
    }
    std::shared_ptr<ui::Window> window() const override { return m_window; }
    void setWindow(std::shared_ptr<ui::Window> window) override { m_window = std::move(window); }

    bool answer = true;
    // None: the newer URL operation is left unanswered.
    std::optional<bool> newerURLAnswer = true;
    // False makes application_handleOpenURL return an empty optional, so neither URL operation
    // answers.
    bool answersOlderURLOperation = true;

private:
    CallbackLog m_log;
    std::shared_ptr<ui::Window> m_window;
};

// Observes the life-cycle notifications for as long as it lives.
class NotificationRecorder {
public:
    // Subscribes to all six life-cycle names with no object filter. Each callback also checks that
    // the sender is the shared application. userInfo is appended only when it is not null, so the
    // launch note shows its options.
    explicit NotificationRecorder(CallbackLog log) {
        for (const std::string* name :
             {&ui::ApplicationDidFinishLaunchingNotification, &ui::ApplicationWillResignActiveNotification,
              &ui::ApplicationDidEnterBackgroundNotification, &ui::ApplicationWillEnterForegroundNotification,
              &ui::ApplicationDidBecomeActiveNotification, &ui::ApplicationWillTerminateNotification}) {
            m_tokens.push_back(core::NotificationCenter::defaultCenter().addObserver(
                *name, nullptr, [log](const core::Notification& note) {
                    EXPECT_EQ(note.object, &ui::Application::sharedApplication());
                    log->push_back("note " + note.name +
                                   (note.userInfo.isNull() ? "" : " " + note.userInfo.description()));
                }));
        }
    }
    // Removing every observer means none of them outlives the fixture.
    ~NotificationRecorder() {
        for (auto token : m_tokens)
            core::NotificationCenter::defaultCenter().removeObserver(token);
    }

private:
    std::vector<core::NotificationCenter::Token> m_tokens;
};

} // namespace

// Gives the delegate a window rooted at root before setting the delegate, so finishLaunching can
// find and show it.
class ApplicationTest : public testing_support::ApplicationTestEnvironment {
protected:
    ApplicationTest() {
        auto window = std::make_shared<ui::Window>();
        window->setRootViewController(root);
        delegate->setWindow(window);
        application.setDelegate(delegate);
    }

    ui::Application& application = ui::Application::sharedApplication();
    CallbackLog calls = testing_support::makeCallbackLog();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>(calls);
    std::shared_ptr<RecordingViewController> root = RecordingViewController::make("Root", calls);
    // Declared after calls, so the log it writes to already exists when it subscribes.
    NotificationRecorder notes{calls};
};

TEST_F(ApplicationTest, TheLifeCycleReachesTheDelegateThenTheObserversInThePhonesOrder) {
    // A launch answered true first notifies and loads the root's view. It then becomes active,
    // giving the six ordered lines below.
    EXPECT_TRUE(application.finishLaunching(std::nullopt));
    EXPECT_EQ(*calls, (Lines{"delegate didFinishLaunching", "note ApplicationDidFinishLaunchingNotification",
                             "Root viewDidLoad", "Root viewWillAppear", "Root viewDidAppear",
                             "delegate didBecomeActive", "note ApplicationDidBecomeActiveNotification"}));
    EXPECT_EQ(application.keyWindow(), delegate->window());
    EXPECT_EQ(application.applicationState(), ui::ApplicationState::Active);

    calls->clear();
    application.enterBackground();
    // A repeat call adds nothing to the log, so each transition is logged once.
    application.enterBackground(); // already there
    EXPECT_EQ(application.applicationState(), ui::ApplicationState::Background);
    application.enterForeground();
    application.enterForeground();
    EXPECT_EQ(*calls,
              (Lines{"delegate willResignActive", "note ApplicationWillResignActiveNotification",
                     "delegate didEnterBackground", "note ApplicationDidEnterBackgroundNotification",
                     "delegate willEnterForeground", "note ApplicationWillEnterForegroundNotification",
                     "delegate didBecomeActive", "note ApplicationDidBecomeActiveNotification"}));

    calls->clear();
    // Terminating an active app goes through resign and background before it ends. A second
    // terminate and a later enterForeground log nothing.
    application.terminate();
    application.terminate();
    application.enterForeground();
    EXPECT_EQ(*calls, (Lines{"delegate willResignActive", "note ApplicationWillResignActiveNotification",
                             "delegate didEnterBackground", "note ApplicationDidEnterBackgroundNotification",
                             "delegate willTerminate", "note ApplicationWillTerminateNotification"}));
}

// Focus moves an app in the foreground between active and inactive; in the background, or once
// terminated, it changes nothing.
TEST_F(ApplicationTest, FocusLostAndRegainedResignsAndBecomesActiveInTheForegroundOnly) {
    application.finishLaunching(std::nullopt);
    calls->clear();
    // Two resigns log once and leave the state Inactive. Two becomeActive calls likewise log once.
    application.resignActive();
    application.resignActive();
    EXPECT_EQ(application.applicationState(), ui::ApplicationState::Inactive);
    application.becomeActive();
    application.becomeActive();
    EXPECT_EQ(*calls, (Lines{"delegate willResignActive", "note ApplicationWillResignActiveNotification",
                             "delegate didBecomeActive", "note ApplicationDidBecomeActiveNotification"}));

    application.enterBackground();
    calls->clear();
    // In the background, becomeActive and resignActive change neither the state nor the log.
    application.becomeActive();
    application.resignActive();
    EXPECT_EQ(application.applicationState(), ui::ApplicationState::Background);
    // Foreground, then resign to Inactive, then terminate: the terminated app reports Background
    // and ignores becomeActive.
    application.enterForeground();
    application.resignActive();
    application.terminate();
    calls->clear();
    application.becomeActive();
    EXPECT_EQ(*calls, Lines{});
    EXPECT_EQ(application.applicationState(), ui::ApplicationState::Background);
}

// From the background, only the final willTerminate call and its notification remain.
TEST_F(ApplicationTest, TerminatingFromTheBackgroundOnlyAnnouncesTheEnd) {
    application.finishLaunching(std::nullopt);
    application.enterBackground();
    calls->clear();
    application.terminate();
    EXPECT_EQ(*calls, (Lines{"delegate willTerminate", "note ApplicationWillTerminateNotification"}));
}

TEST_F(ApplicationTest, LaunchOptionsReachTheDelegateAndTheNotificationAndItsAnswerIsPassedOn) {
    // A launch answered false makes finishLaunching return false. The options still reach both the
    // delegate and the notification's userInfo.
    delegate->answer = false;
    core::Value::Dictionary options{{"url", "example://back"}};
    EXPECT_FALSE(application.finishLaunching(options));
    // Guards the two index reads below.
    ASSERT_GE(calls->size(), 2u);
    EXPECT_EQ((*calls)[0], "delegate didFinishLaunching with options");
    EXPECT_EQ((*calls)[1],
              "note ApplicationDidFinishLaunchingNotification " + core::Value(options).description());
}

// Windows are listed in the order they were shown, and the latest one shown becomes key.
TEST_F(ApplicationTest, WindowsAreListedWeaklyOnceShownAndTheLastShownIsKey) {
    EXPECT_TRUE(application.windows().empty());
    application.finishLaunching(std::nullopt);
    auto second = std::make_shared<ui::Window>();
    second->makeKeyAndVisible();
    EXPECT_EQ(application.windows(), (std::vector<std::shared_ptr<ui::Window>>{delegate->window(), second}));
    EXPECT_TRUE(second->isKeyWindow());
    EXPECT_FALSE(delegate->window()->isKeyWindow());
    // Dropping the only strong reference removes the window from the list. The key role does not
    // pass back to the first window, so keyWindow is null.
    second.reset();
    EXPECT_EQ(application.windows().size(), 1u);
    EXPECT_EQ(application.keyWindow(), nullptr);
}

TEST_F(ApplicationTest, ANewRootReplacesTheShownOneAtOnce) {
    application.finishLaunching(std::nullopt);
    auto next = RecordingViewController::make("Next", calls);
    calls->clear();
    // A new root replaces the old one at once, with no advance. The old root's disappear calls
    // come before the new root's load and appear, and the new view fills the window bounds.
    delegate->window()->setRootViewController(next);
    EXPECT_EQ(*calls, (Lines{"Root viewWillDisappear", "Root viewDidDisappear", "Next viewDidLoad",
                             "Next viewWillAppear", "Next viewDidAppear"}));
    EXPECT_EQ(next->view()->frame(), delegate->window()->bounds());
}

TEST_F(ApplicationTest, URLsGoToTheOpenerAndAreRecordedWhetherOpenedOrNot) {
    // With no opener set, openURL returns false, yet the URL is still recorded.
    EXPECT_FALSE(application.openURL("example://nowhere"));
    std::vector<std::string> offered;
    application.setURLOpener([&](const std::string& url) {
        offered.push_back(url);
        return true;
    });
    // With an opener, its return value becomes openURL's answer.
    EXPECT_TRUE(application.openURL("https://example.com"));
    EXPECT_EQ(offered, std::vector<std::string>{"https://example.com"});
    EXPECT_EQ(application.openedURLs(),
              (std::vector<std::string>{"example://nowhere", "https://example.com"}));
}

TEST_F(ApplicationTest, UserNotificationSettingsAreKeptAndShownToTheSystem) {
    using Type = ui::UserNotificationType;
    // Empty until some settings are registered.
    EXPECT_EQ(application.currentUserNotificationSettings(), std::nullopt);
    std::vector<ui::UserNotificationSettings> prompted;
    application.setUserNotificationRegistrationHandler(
        [&](const ui::UserNotificationSettings& settings) { prompted.push_back(settings); });
    auto noCategories =
        ui::UserNotificationSettings::settingsForTypes_categories(Type::Badge | Type::Alert, std::nullopt);
    auto emptyCategories =
        ui::UserNotificationSettings::settingsForTypes_categories(Type::Badge | Type::Alert, {{}});
    // Categories given as nullopt and as an empty set make unequal settings.
    EXPECT_NE(noCategories, emptyCategories); // none is not an empty set
    application.registerUserNotificationSettings(noCategories);
    EXPECT_EQ(application.currentUserNotificationSettings(), noCategories);
    EXPECT_EQ(prompted, std::vector<ui::UserNotificationSettings>{noCategories});
    // Pins the numeric mask of these three types together to 7.
    EXPECT_EQ(static_cast<unsigned>(Type::Badge | Type::Sound | Type::Alert), 7u);
}

// After 250 URLs only the newest openedURLsLimit remain. With a limit of 100, entries 150 to 249
// are kept, so entry 150 is the oldest and 249 the newest.
TEST_F(ApplicationTest, OnlyTheLatestHundredOpenedURLsAreKept) {
    for (int i = 0; i < 250; ++i)
        application.openURL("example://" + std::to_string(i));
    ASSERT_EQ(application.openedURLs().size(), ui::Application::openedURLsLimit);
    EXPECT_EQ(application.openedURLs().front(), "example://150");
    EXPECT_EQ(application.openedURLs().back(), "example://249");
}

TEST_F(ApplicationTest, AURLFromOutsideArrivesOnALaterTurnAndWakesTheAppFromTheBackgroundFirst) {
    application.finishLaunching(std::nullopt);
    application.enterBackground();
    calls->clear();
    const core::Value::Dictionary options{
        {ui::ApplicationOpenURLOptionsSourceApplicationKey, "com.example.chat"}};
    // The URL is accepted at once, but nothing runs inside the call and the state stays Background
    // until the loop turns.
    EXPECT_TRUE(application.receiveURL("wxapp://response?type=send&code=0", options));
    EXPECT_TRUE(calls->empty()); // never inside the caller's call
    EXPECT_EQ(application.applicationState(), ui::ApplicationState::Background);

    // On the next turn the app enters the foreground and becomes active, then hears the URL with
    // the options passed in.
    advance(0);
    EXPECT_EQ(
        *calls,
        (Lines{"delegate willEnterForeground", "note ApplicationWillEnterForegroundNotification",
               "delegate didBecomeActive", "note ApplicationDidBecomeActiveNotification",
               "delegate openURL wxapp://response?type=send&code=0 " + core::Value(options).description()}));
    EXPECT_EQ(application.applicationState(), ui::ApplicationState::Active);

    // An active app just hears the URL.
    calls->clear();
    // No options were given, so the delegate sees an empty dictionary, shown as "{\n}". An app
    // that is already active goes through no transitions.
    application.receiveURL("wxapp://again");
    advance(0);
    EXPECT_EQ(*calls, (Lines{"delegate openURL wxapp://again {\n}"}));
}

TEST_F(ApplicationTest, TheNewerURLOperationIsAskedWhenAnsweredElseTheOlder) {
    struct Case {
        std::optional<bool> newer;
        bool older;
        Lines heard;
    };
    // A newer operation that answers true or false is the only one asked. An unanswered newer
    // operation falls back to the older one. When neither answers, nothing is logged, because this
    // delegate logs only when it answers.
    const Case cases[] = {
        {true, true, {"delegate openURL app://x {\n}"}},
        // Answering no is still answering: the older operation is not asked.
        {false, true, {"delegate openURL app://x {\n}"}},
        {std::nullopt, true, {"delegate handleOpenURL app://x"}},
        {true, false, {"delegate openURL app://x {\n}"}},
        {std::nullopt, false, {}},
    };
    application.finishLaunching(std::nullopt);
    for (auto& c : cases) {
        calls->clear();
        delegate->newerURLAnswer = c.newer;
        delegate->answersOlderURLOperation = c.older;
        application.receiveURL("app://x");
        advance(0);
        EXPECT_EQ(*calls, c.heard) << c.newer.has_value() << c.older;
    }
}

TEST_F(ApplicationTest, WhatIsNotAnAbsoluteURLIsRefusedAndDeliversNothing) {
    application.finishLaunching(std::nullopt);
    calls->clear();
    // An empty string, text with no scheme, a relative path, a bad percent escape and a space all
    // make receiveURL return false and queue nothing.
    for (const char* text : {"", "no scheme", "/relative/path", "app://bad%zz", "app://x y"})
        EXPECT_FALSE(application.receiveURL(text)) << text;
    advance(0);
    EXPECT_TRUE(calls->empty());
}

TEST_F(ApplicationTest, TokensAndPayloadsReachTheDelegateOnTheMainLoopFromAnyThread) {
    application.finishLaunching(std::nullopt);
    calls->clear();
    // Both items are handed over from another thread. Once that thread has joined nothing has been
    // delivered yet, and the next main-loop turn delivers them in the order received.
    std::thread outside([&] {
        application.receiveDeviceToken(core::Data::fromString("token"));
        application.receiveRemoteNotification({{"aps", core::Value::Dictionary{{"alert", "hi"}}}});
    });
    outside.join();
    EXPECT_TRUE(calls->empty());
    advance(0);
    EXPECT_EQ(
        *calls,
        (Lines{"delegate token token",
               "delegate notification " +
                   core::Value(core::Value::Dictionary{{"aps", core::Value::Dictionary{{"alert", "hi"}}}})
                       .description()}));
}

TEST_F(ApplicationTest, NothingFromOutsideReachesATerminatedOrResetApplication) {
    application.finishLaunching(std::nullopt);
    // A URL and a token are queued, but terminating before the loop turns means neither is
    // delivered.
    application.receiveURL("app://before-the-end");
    application.receiveDeviceToken(core::Data::fromString("t"));
    application.terminate();
    calls->clear();
    advance(0);
    EXPECT_TRUE(calls->empty());

    // What was handed to an application before a reset does not reach the next one's delegate.
    application.resetForTesting();
    auto next = std::make_shared<RecordingDelegate>(calls);
    // This URL is queued between two resets. The second reset drops it, so the next delegate never
    // sees it.
    application.receiveURL("app://old");
    application.resetForTesting();
    application.setDelegate(next);
    application.finishLaunching(std::nullopt);
    calls->clear();
    advance(0);
    EXPECT_TRUE(calls->empty());
}

// A URL in the launch options is delivered on the turn after a launch answered true. The
// source-application launch key becomes the source-application open-URL option, and the URL key
// itself is not passed on.
TEST_F(ApplicationTest, ALaunchByURLHandsTheURLOverOnceTheLaunchHasAnsweredTrue) {
    const core::Value::Dictionary options{
        {ui::ApplicationLaunchOptionsURLKey, "wxapp://launch?x=1"},
        {ui::ApplicationLaunchOptionsSourceApplicationKey, "com.example.chat"}};
    application.finishLaunching(options);
    EXPECT_EQ(calls->front(), "delegate didFinishLaunching with options");
    calls->clear();
    advance(0);
    const core::Value::Dictionary urlOptions{
        {ui::ApplicationOpenURLOptionsSourceApplicationKey, "com.example.chat"}};
    EXPECT_EQ(*calls,
              (Lines{"delegate openURL wxapp://launch?x=1 " + core::Value(urlOptions).description()}));

    // A launch that answers false, or options without a usable URL, hand nothing over.
    for (auto [answer, url] : {std::pair{false, "wxapp://launch"}, std::pair{true, "not a url"}}) {
        // Each round starts over with a fresh delegate, which either answers false or is given a
        // URL that is not absolute.
        application.resetForTesting();
        delegate = std::make_shared<RecordingDelegate>(calls);
        delegate->answer = answer;
        application.setDelegate(delegate);
        application.finishLaunching(core::Value::Dictionary{{ui::ApplicationLaunchOptionsURLKey, url}});
        calls->clear();
        advance(0);
        EXPECT_TRUE(calls->empty()) << url;
    }
}

TEST_F(ApplicationTest, YieldingToAnotherAppSendsAnActiveAppToTheBackgroundOnALaterTurn) {
    // Before launch there is no active state to leave, and the app stays Inactive after the turn.
    application.yieldToAnotherApp(); // not launched: nothing to leave
    advance(0);
    EXPECT_EQ(application.applicationState(), ui::ApplicationState::Inactive);

    application.finishLaunching(std::nullopt);
    calls->clear();
    // Once launched, yielding queues the change. Nothing is logged until the next turn, which
    // resigns and then enters the background.
    application.yieldToAnotherApp();
    EXPECT_TRUE(calls->empty());
    advance(0);
    EXPECT_EQ(*calls,
              (Lines{"delegate willResignActive", "note ApplicationWillResignActiveNotification",
                     "delegate didEnterBackground", "note ApplicationDidEnterBackgroundNotification"}));
}
