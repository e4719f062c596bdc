#include "platform/ui/Application.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/ui/ApplicationTestEnvironment.h"
#include "tests/fixtures/ui/RecordingViewController.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using testing_support::CallbackLog;
using testing_support::RecordingViewController;
using Lines = std::vector<std::string>;

namespace {

class RecordingDelegate : public ui::ApplicationDelegate {
public:
    explicit RecordingDelegate(CallbackLog log) : m_log(std::move(log)) {}

    bool application_didFinishLaunchingWithOptions(ui::Application&, const LaunchOptions& options) override {
        m_log->push_back(options ? "delegate didFinishLaunching with options"
                                 : "delegate didFinishLaunching");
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
    std::shared_ptr<ui::Window> window() const override { return m_window; }
    void setWindow(std::shared_ptr<ui::Window> window) override { m_window = std::move(window); }

    bool answer = true;

private:
    CallbackLog m_log;
    std::shared_ptr<ui::Window> m_window;
};

// Observes the life-cycle notifications for as long as it lives.
class NotificationRecorder {
public:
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
    ~NotificationRecorder() {
        for (auto token : m_tokens)
            core::NotificationCenter::defaultCenter().removeObserver(token);
    }

private:
    std::vector<core::NotificationCenter::Token> m_tokens;
};

} // namespace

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
    NotificationRecorder notes{calls};
};

TEST_F(ApplicationTest, TheLifeCycleReachesTheDelegateThenTheObserversInThePhonesOrder) {
    EXPECT_TRUE(application.finishLaunching(std::nullopt));
    EXPECT_EQ(*calls, (Lines{"delegate didFinishLaunching", "note ApplicationDidFinishLaunchingNotification",
                             "Root viewDidLoad", "Root viewWillAppear", "Root viewDidAppear",
                             "delegate didBecomeActive", "note ApplicationDidBecomeActiveNotification"}));
    EXPECT_EQ(application.keyWindow(), delegate->window());
    EXPECT_EQ(application.applicationState(), ui::ApplicationState::Active);

    calls->clear();
    application.enterBackground();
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
    application.terminate();
    application.terminate();
    application.enterForeground();
    EXPECT_EQ(*calls, (Lines{"delegate willResignActive", "note ApplicationWillResignActiveNotification",
                             "delegate didEnterBackground", "note ApplicationDidEnterBackgroundNotification",
                             "delegate willTerminate", "note ApplicationWillTerminateNotification"}));
}

TEST_F(ApplicationTest, TerminatingFromTheBackgroundOnlyAnnouncesTheEnd) {
    application.finishLaunching(std::nullopt);
    application.enterBackground();
    calls->clear();
    application.terminate();
    EXPECT_EQ(*calls, (Lines{"delegate willTerminate", "note ApplicationWillTerminateNotification"}));
}

TEST_F(ApplicationTest, LaunchOptionsReachTheDelegateAndTheNotificationAndItsAnswerIsPassedOn) {
    delegate->answer = false;
    core::Value::Dictionary options{{"url", "example://back"}};
    EXPECT_FALSE(application.finishLaunching(options));
    ASSERT_GE(calls->size(), 2u);
    EXPECT_EQ((*calls)[0], "delegate didFinishLaunching with options");
    EXPECT_EQ((*calls)[1],
              "note ApplicationDidFinishLaunchingNotification " + core::Value(options).description());
}

TEST_F(ApplicationTest, WindowsAreListedWeaklyOnceShownAndTheLastShownIsKey) {
    EXPECT_TRUE(application.windows().empty());
    application.finishLaunching(std::nullopt);
    auto second = std::make_shared<ui::Window>();
    second->makeKeyAndVisible();
    EXPECT_EQ(application.windows(), (std::vector<std::shared_ptr<ui::Window>>{delegate->window(), second}));
    EXPECT_TRUE(second->isKeyWindow());
    EXPECT_FALSE(delegate->window()->isKeyWindow());
    second.reset();
    EXPECT_EQ(application.windows().size(), 1u);
    EXPECT_EQ(application.keyWindow(), nullptr);
}

TEST_F(ApplicationTest, ANewRootReplacesTheShownOneAtOnce) {
    application.finishLaunching(std::nullopt);
    auto next = RecordingViewController::make("Next", calls);
    calls->clear();
    delegate->window()->setRootViewController(next);
    EXPECT_EQ(*calls, (Lines{"Root viewWillDisappear", "Root viewDidDisappear", "Next viewDidLoad",
                             "Next viewWillAppear", "Next viewDidAppear"}));
    EXPECT_EQ(next->view()->frame(), delegate->window()->bounds());
}

TEST_F(ApplicationTest, URLsGoToTheOpenerAndAreRecordedWhetherOpenedOrNot) {
    EXPECT_FALSE(application.openURL("example://nowhere"));
    std::vector<std::string> offered;
    application.setURLOpener([&](const std::string& url) {
        offered.push_back(url);
        return true;
    });
    EXPECT_TRUE(application.openURL("https://example.com"));
    EXPECT_EQ(offered, std::vector<std::string>{"https://example.com"});
    EXPECT_EQ(application.openedURLs(),
              (std::vector<std::string>{"example://nowhere", "https://example.com"}));
}

TEST_F(ApplicationTest, UserNotificationSettingsAreKeptAndShownToTheSystem) {
    using Type = ui::UserNotificationType;
    EXPECT_EQ(application.currentUserNotificationSettings(), std::nullopt);
    std::vector<ui::UserNotificationSettings> prompted;
    application.setUserNotificationRegistrationHandler(
        [&](const ui::UserNotificationSettings& settings) { prompted.push_back(settings); });
    auto noCategories =
        ui::UserNotificationSettings::settingsForTypes_categories(Type::Badge | Type::Alert, std::nullopt);
    auto emptyCategories =
        ui::UserNotificationSettings::settingsForTypes_categories(Type::Badge | Type::Alert, {{}});
    EXPECT_NE(noCategories, emptyCategories); // none is not an empty set
    application.registerUserNotificationSettings(noCategories);
    EXPECT_EQ(application.currentUserNotificationSettings(), noCategories);
    EXPECT_EQ(prompted, std::vector<ui::UserNotificationSettings>{noCategories});
    EXPECT_EQ(static_cast<unsigned>(Type::Badge | Type::Sound | Type::Alert), 7u);
}
