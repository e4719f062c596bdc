/*
 * Implements the one application object of the process: a state machine of active, inactive and
 * background states that tells the delegate and then notification observers of each change, a weak
 * list of windows with a key window, and the status bar's state. Inbound events (URLs, device
 * tokens, remote notifications, yielding) are posted to the main run loop tagged with the current
 * reset generation. They reach the delegate only if no reset happened since they were posted and
 * the app has not terminated.
 */
#include "platform/ui/Application.h"

#include "platform/core/History.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/URL.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

Application& Application::sharedApplication() {
    // Never destroyed: windows and screens live until the process ends, and tearing them down
    // among the other statics at exit would run view code after the run loop is gone.
    static Application* application = new Application();
    return *application;
}

// Expired entries are skipped here but only pruned by makeKeyWindow.
std::vector<std::shared_ptr<Window>> Application::windows() const {
    std::vector<std::shared_ptr<Window>> windows;
    for (auto& weak : m_windows) {
        if (auto window = weak.lock())
            windows.push_back(std::move(window));
    }
    return windows;
}

// A window is appended only the first time it becomes key, keeping first-made-visible order;
// expired entries are pruned first.
void Application::makeKeyWindow(std::shared_ptr<Window> window) {
    std::erase_if(m_windows, [](const auto& weak) { return weak.expired(); });
    bool listed = std::any_of(m_windows.begin(), m_windows.end(),
                              [&](const auto& weak) { return weak.lock() == window; });
    if (!listed)
        m_windows.push_back(window);
    m_keyWindow = window;
}

// The delegate is copied into a local, so it stays alive even if the callback replaces it. The
// delegate hears the change before the observers do.
void Application::deliver(void (ApplicationDelegate::*callback)(Application&),
                          const std::string& notification) {
    if (auto delegate = m_delegate)
        ((*delegate).*callback)(*this);
    core::NotificationCenter::defaultCenter().post(notification, this);
}

namespace {

// The URL of launch options, when they carry an absolute one.
std::optional<core::URL> launchURL(const Application::LaunchOptions& options) {
    // Missing options, a non-string value, an unparseable text or one without a scheme all give no
    // URL.
    if (!options)
        return std::nullopt;
    auto found = options->find(ApplicationLaunchOptionsURLKey);
    if (found == options->end() || !found->second.asString())
        return std::nullopt;
    auto url = core::URL::withString(*found->second.asString());
    if (!url || url->scheme().empty())
        return std::nullopt;
    return url;
}

} // namespace

bool Application::finishLaunching(const LaunchOptions& options) {
    bool answer = true;
    if (auto delegate = m_delegate)
        answer = delegate->application_didFinishLaunchingWithOptions(*this, options);
    // As on the phone, an app launched by a URL is handed the URL once it has said it launched.
    if (auto url = launchURL(options); url && answer) {
        core::Value::Dictionary urlOptions;
        if (auto source = options->find(ApplicationLaunchOptionsSourceApplicationKey);
            source != options->end())
            urlOptions.emplace(ApplicationOpenURLOptionsSourceApplicationKey, source->second);
        postInbound(
            [url = *url, urlOptions](Application& application) { application.deliverURL(url, urlOptions); });
    }
    // Observers receive the options dictionary, or an empty value when none were given.
    core::NotificationCenter::defaultCenter().post(ApplicationDidFinishLaunchingNotification, this,
                                                   options ? core::Value(*options) : core::Value());
    if (auto delegate = m_delegate) {
        if (auto window = delegate->window(); window && !window->isVisible())
            window->makeKeyAndVisible();
    }
    // Starting from Inactive, this makes a fresh launch Active unless the app has already
    // terminated.
    becomeActive();
    return answer;
}

void Application::resignActive() {
    // Only an active app resigns; an inactive or background one hears nothing.
    if (m_state != ApplicationState::Active)
        return;
    m_state = ApplicationState::Inactive;
    deliver(&ApplicationDelegate::applicationWillResignActive, ApplicationWillResignActiveNotification);
}

void Application::becomeActive() {
    // Only Inactive can become Active; a background app must go through enterForeground.
    if (m_terminated || m_state != ApplicationState::Inactive)
        return;
    m_state = ApplicationState::Active;
    deliver(&ApplicationDelegate::applicationDidBecomeActive, ApplicationDidBecomeActiveNotification);
}

void Application::enterBackground() {
    if (m_terminated || m_state == ApplicationState::Background)
        return;
    // From Active this first delivers will-resign-active; from Inactive it goes straight to the
    // background.
    resignActive();
    m_state = ApplicationState::Background;
    deliver(&ApplicationDelegate::applicationDidEnterBackground, ApplicationDidEnterBackgroundNotification);
}

void Application::enterForeground() {
    if (m_terminated || m_state != ApplicationState::Background)
        return;
    m_state = ApplicationState::Inactive;
    deliver(&ApplicationDelegate::applicationWillEnterForeground, ApplicationWillEnterForegroundNotification);
    becomeActive();
}

void Application::terminate() {
    if (m_terminated)
        return;
    // Set after enterBackground, whose terminated guard would otherwise stop it. From Active this
    // delivers will-resign, did-enter-background, then will-terminate; from Background only
    // will-terminate.
    enterBackground();
    m_terminated = true;
    deliver(&ApplicationDelegate::applicationWillTerminate, ApplicationWillTerminateNotification);
}

namespace {

// Collects in preorder: a controller, then its children, then, for controllers without a parent,
// what they present.
void collectControllers(const std::shared_ptr<ViewController>& controller,
                        std::vector<std::shared_ptr<ViewController>>& into) {
    if (!controller)
        return;
    into.push_back(controller);
    for (auto& child : controller->childViewControllers())
        collectControllers(child, into);
    // Children answer with their outermost ancestor's presentation; it is collected there.
    if (!controller->parentViewController())
        collectControllers(controller->presentedViewController(), into);
}

} // namespace

void Application::deliverMemoryWarning() {
    // The whole list is gathered before any controller hears the warning, so changes made by a
    // handler do not alter who is told.
    std::vector<std::shared_ptr<ViewController>> controllers;
    for (auto& window : windows())
        collectControllers(window->rootViewController(), controllers);
    for (auto& controller : controllers)
        controller->didReceiveMemoryWarning();
    core::NotificationCenter::defaultCenter().post(ApplicationDidReceiveMemoryWarningNotification, this);
}

void Application::setStatusBarAppearance(StatusBarAppearance appearance) {
    m_statusBarAppearance = appearance;
    updateStatusBarAppearance();
}

// The animation argument is not used, and in per-screen mode the call changes nothing.
void Application::setStatusBarHidden_withAnimation(bool hidden, StatusBarAnimation) {
    if (m_statusBarAppearance == StatusBarAppearance::ApplicationWide)
        m_statusBarHidden = hidden;
}

void Application::setStatusBarStyle_animated(StatusBarStyle style, bool) {
    if (m_statusBarAppearance == StatusBarAppearance::ApplicationWide)
        m_statusBarStyle = style;
}

std::shared_ptr<ViewController> Application::statusBarController() const {
    auto window = keyWindow();
    if (!window)
        return nullptr;
    auto controller = window->rootViewController();
    // Over-full-screen presentations (alerts) leave the status bar to the screens beneath.
    while (controller && controller->presentedViewController() &&
           controller->presentedViewController()->modalPresentationStyle() ==
               ModalPresentationStyle::FullScreen)
        controller = controller->presentedViewController();
    while (controller) {
        auto child = controller->childViewControllerForStatusBarHidden();
        // A controller naming itself, or no child, ends the descent.
        if (!child || child == controller)
            break;
        controller = child;
    }
    return controller;
}

// Keeps the previous values when there is no key window.
void Application::updateStatusBarAppearance() {
    if (m_statusBarAppearance != StatusBarAppearance::PerScreen)
        return;
    if (auto controller = statusBarController()) {
        m_statusBarHidden = controller->prefersStatusBarHidden();
        m_statusBarStyle = controller->preferredStatusBarStyle();
    }
}

bool Application::openURL(const std::string& url) {
    // Recorded whether or not anything opens it; without an opener the answer is false.
    core::appendKeepingLast(m_openedURLs, url, openedURLsLimit);
    return m_urlOpener ? m_urlOpener(url) : false;
}

void Application::postInbound(std::function<void(Application&)> block) {
    // Captured on the caller's thread, which is why the counter is atomic; the check runs later on
    // the main thread.
    std::uint64_t generation = m_generation.load();
    core::RunLoop::main().post([generation, block = std::move(block)] {
        Application& application = sharedApplication();
        if (application.m_generation.load() == generation && !application.m_terminated)
            block(application);
    });
}

bool Application::receiveURL(std::string_view text, core::Value::Dictionary options) {
    // Validated on the calling thread, so a refused text never posts anything.
    auto url = core::URL::withString(text);
    if (!url || url->scheme().empty())
        return false;
    postInbound([url = std::move(*url), options = std::move(options)](Application& application) {
        application.deliverURL(url, options);
    });
    return true;
}

void Application::yieldToAnotherApp() {
    postInbound([](Application& application) {
        // Checked when the block runs, not when posted, so an app that is no longer active by then
        // stays as it is.
        if (application.m_state == ApplicationState::Active)
            application.enterBackground();
    });
}

void Application::deliverURL(const core::URL& url, const core::Value::Dictionary& options) {
    // Foregrounding first delivers will-enter-foreground and did-become-active before the delegate
    // sees the URL.
    if (m_state == ApplicationState::Background)
        enterForeground();
    auto delegate = m_delegate;
    if (!delegate)
        return;
    // An answer, yes or no, means the delegate implements the newer operation.
    if (!delegate->application_openURL_options(*this, url, options).has_value())
        delegate->application_handleOpenURL(*this, url);
}

void Application::receiveDeviceToken(core::Data token) {
    postInbound([token = std::move(token)](Application& application) {
        if (auto delegate = application.m_delegate)
            delegate->application_didRegisterForRemoteNotificationsWithDeviceToken(application, token);
    });
}

void Application::receiveRemoteNotification(core::Value::Dictionary payload) {
    postInbound([payload = std::move(payload)](Application& application) {
        if (auto delegate = application.m_delegate)
            delegate->application_didReceiveRemoteNotification(application, payload);
    });
}

void Application::registerUserNotificationSettings(const UserNotificationSettings& settings) {
    // Every registration is kept, and the latest one is the current settings.
    m_registrations.push_back(settings);
    if (m_registrationHandler)
        m_registrationHandler(settings);
}

std::optional<UserNotificationSettings> Application::currentUserNotificationSettings() const {
    if (m_registrations.empty())
        return std::nullopt;
    return m_registrations.back();
}

void Application::resetForTesting() {
    // Moved out first: tearing down windows and screens may call back into the application.
    ++m_generation;
    auto delegate = std::move(m_delegate);
    auto windows = std::move(m_windows);
    m_delegate.reset();
    m_windows.clear();
    m_keyWindow.reset();
    m_state = ApplicationState::Inactive;
    m_terminated = false;
    m_statusBarAppearance = StatusBarAppearance::PerScreen;
    m_statusBarHidden = false;
    m_statusBarStyle = StatusBarStyle::Default;
    m_urlOpener = nullptr;
    m_openedURLs.clear();
    m_registrationHandler = nullptr;
    m_registrations.clear();
    // The delegate is released only after every field is back to its default, and the moved-out
    // windows are released when the function returns.
    delegate.reset();
}

} // namespace ui
