#pragma once

#include "platform/core/Data.h"
#include "platform/core/MemoryWarning.h"
#include "platform/core/Value.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/UserNotificationSettings.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {
class URL;
}

namespace ui {

class ApplicationDelegate;
class ViewController;
class Window;

// The life-cycle notifications, posted on the default notification centre with the application
// as sender.
inline const std::string ApplicationDidFinishLaunchingNotification =
    "ApplicationDidFinishLaunchingNotification";
inline const std::string ApplicationWillResignActiveNotification = "ApplicationWillResignActiveNotification";
inline const std::string ApplicationDidEnterBackgroundNotification =
    "ApplicationDidEnterBackgroundNotification";
inline const std::string ApplicationWillEnterForegroundNotification =
    "ApplicationWillEnterForegroundNotification";
inline const std::string ApplicationDidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
inline const std::string ApplicationWillTerminateNotification = "ApplicationWillTerminateNotification";
// Memory runs short; memory caches empty themselves when they hear it.
inline const std::string ApplicationDidReceiveMemoryWarningNotification = core::MemoryWarningNotification;

// Launch-option keys: the URL the app was started with (a string) and the app that asked for
// the start.
inline const std::string ApplicationLaunchOptionsURLKey = "ApplicationLaunchOptionsURLKey";
inline const std::string ApplicationLaunchOptionsSourceApplicationKey =
    "ApplicationLaunchOptionsSourceApplicationKey";
// Open-URL option keys: the identifier of the app that handed the URL over (a string).
inline const std::string ApplicationOpenURLOptionsSourceApplicationKey =
    "ApplicationOpenURLOptionsSourceApplicationKey";

enum class ApplicationState { Active, Inactive, Background };

// The running app as the system sees it: one shared instance for the life of the process.
//
// Life cycle. The platform drives the application through its states and the application tells
// its delegate first and then every observer of the matching notification, as the phone does:
//   finishLaunching: did-finish-launching; the delegate's window is made key and visible (its
//     root screen loads and appears); did-become-active.
//   enterBackground: will-resign-active (when active), did-enter-background.
//   enterForeground: will-enter-foreground, did-become-active.
//   terminate: whatever enterBackground would deliver, then will-terminate; once per run.
//   resignActive / becomeActive: will-resign-active / did-become-active, as focus leaves and
//     comes back while the app is in the foreground.
// A call that does not fit the current state (entering the background twice) does nothing.
//
// Windows. The application lists its windows weakly (whoever made a window owns it) and knows
// the key window, where the status bar's screen on top is looked for.
//
// Status bar. In the per-screen mode (the default) the screen on top of the key window decides
// (see ViewController), and the application-wide calls change nothing; in the application-wide
// mode those calls decide and the screens' answers are not asked.
//
// Outside the app. Opening a URL asks the URL opener that the platform's shell (or a test)
// installs; without one nothing can open it; the latest URLs asked for are kept. Registering
// user-notification settings keeps them and tells the registration handler, the stand-in for
// the system's permission prompt.
//
// Into the app. The outside world (another app returning, the system) hands the app a URL with
// its options, a device token or a remote notification's payload through receiveURL,
// receiveDeviceToken and receiveRemoteNotification, from any thread. Each reaches the delegate on
// a later turn of the main run loop, never inside the caller's call. A URL that finds the app in
// the background brings it to the foreground first (will enter foreground, did become active),
// then goes to the delegate (see ApplicationDelegate for which of its two URL operations). An app
// launched with a URL in its launch options gets that URL the same way once its launch callback
// has answered true. Nothing reaches an app that has terminated.
//
// The application owns the delegate the platform made for it; on the phone the reference is
// weak and the platform keeps the delegate alive, which comes to the same.
class Application {
public:
    using LaunchOptions = std::optional<core::Value::Dictionary>;
    using URLOpener = std::function<bool(const std::string& url)>;
    using RegistrationHandler = std::function<void(const UserNotificationSettings& settings)>;

    static Application& sharedApplication();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    std::shared_ptr<ApplicationDelegate> delegate() const { return m_delegate; }
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { m_delegate = std::move(delegate); }

    // The live windows, in the order they were first made visible.
    std::vector<std::shared_ptr<Window>> windows() const;
    std::shared_ptr<Window> keyWindow() const { return m_keyWindow.lock(); }

    ApplicationState applicationState() const { return m_state; }

    // Life cycle, driven by the platform (application main, signals, tests). Launching answers
    // what the delegate answered.
    bool finishLaunching(const LaunchOptions& options);
    void enterBackground();
    void enterForeground();
    void terminate();
    // Focus, as a desktop window has it: losing it, an active app resigns active (will resign
    // active); regaining it, an inactive one becomes active again (did become active). Neither
    // changes an app in the background or one that has terminated.
    void resignActive();
    void becomeActive();
    // Every view controller of every window hears didReceiveMemoryWarning, then the observers of
    // ApplicationDidReceiveMemoryWarningNotification.
    void deliverMemoryWarning();

    // Status bar.
    StatusBarAppearance statusBarAppearance() const { return m_statusBarAppearance; }
    void setStatusBarAppearance(StatusBarAppearance appearance);
    bool isStatusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden_withAnimation(bool hidden, StatusBarAnimation animation);
    StatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle_animated(StatusBarStyle style, bool animated);
    // Asks the screen on top again (per-screen mode only).
    void updateStatusBarAppearance();

    // Answers whether something opened it.
    bool openURL(const std::string& url);
    // The entry of the outside world, safe from any thread. A text that is not an absolute URL
    // is refused (false) and delivers nothing.
    bool receiveURL(std::string_view url, core::Value::Dictionary options = {});
    // Another app comes to the front (a chat app that was handed a message): on a later turn of
    // the main run loop an active app resigns and enters the background, as when the phone
    // switches apps. Safe from any thread.
    void yieldToAnotherApp();
    void receiveDeviceToken(core::Data token);
    void receiveRemoteNotification(core::Value::Dictionary payload);
    void registerUserNotificationSettings(const UserNotificationSettings& settings);
    std::optional<UserNotificationSettings> currentUserNotificationSettings() const;

    // The system's side, for the platform's shell and for tests.
    void setURLOpener(URLOpener opener) { m_urlOpener = std::move(opener); }
    // The URLs the app asked to open, opened or not, oldest first: the latest
    // openedURLsLimit of them.
    static constexpr std::size_t openedURLsLimit = 100;
    const std::vector<std::string>& openedURLs() const { return m_openedURLs; }
    void setUserNotificationRegistrationHandler(RegistrationHandler handler) {
        m_registrationHandler = std::move(handler);
    }
    const std::vector<UserNotificationSettings>& userNotificationRegistrations() const {
        return m_registrations;
    }

    // Back to a freshly started application: no delegate, no windows, defaults everywhere (test
    // isolation).
    void resetForTesting();

private:
    friend class Window;

    Application() = default;
    void makeKeyWindow(std::shared_ptr<Window> window);
    void deliver(void (ApplicationDelegate::*callback)(Application&), const std::string& notification);
    // Runs the block on a later turn of the main run loop unless the application is reset first.
    void postInbound(std::function<void(Application&)> block);
    void deliverURL(const core::URL& url, const core::Value::Dictionary& options);
    // The screen whose answers govern the status bar; none without a key window.
    std::shared_ptr<ViewController> statusBarController() const;

    std::shared_ptr<ApplicationDelegate> m_delegate;
    std::vector<std::weak_ptr<Window>> m_windows;
    std::weak_ptr<Window> m_keyWindow;
    ApplicationState m_state = ApplicationState::Inactive;
    bool m_terminated = false;

    StatusBarAppearance m_statusBarAppearance = StatusBarAppearance::PerScreen;
    bool m_statusBarHidden = false;
    StatusBarStyle m_statusBarStyle = StatusBarStyle::Default;

    URLOpener m_urlOpener;
    std::vector<std::string> m_openedURLs;
    // Counts resets: what the outside world handed a former application is not delivered to the
    // next (test isolation).
    std::atomic<std::uint64_t> m_generation{0};
    RegistrationHandler m_registrationHandler;
    std::vector<UserNotificationSettings> m_registrations;
};

} // namespace ui
