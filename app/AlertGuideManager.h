#pragma once

#include "platform/core/NotificationCenter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Window;
}

// The app's prompt manager. It holds the app's window (the share panel is shown in it, the
// rating prompt presented by its root screen) and offers the rating prompt at most once per
// install: only after this run's online parameters have arrived, while no prompt is showing and
// while the online switch "ONLINE_CONFIG_SCORE_ALERT" is "1". The bit of value 1 of the user
// default "showedAlert" records the showing. It also opens the app's App Store page.
//
// The prompt counts as shown only when it really became the presented screen: with no window,
// no root screen, or a root screen that refuses to present (it is presenting already), nothing
// is stored or recorded and a later check tries again.
class AlertGuideManager : public std::enable_shared_from_this<AlertGuideManager> {
public:
    // The user default and the online parameters' notification the manager goes by.
    static constexpr const char* showedAlertKey = "showedAlert";
    static constexpr const char* scannedNamesKey = "scannedNames";
    static constexpr const char* onlineConfigNotification = "OnlineConfigDidFinishedNotification";

    // Made on the first call, observing will-enter-foreground, did-finish-launching and the online
    // parameters' notification; lives until the process ends.
    static std::shared_ptr<AlertGuideManager> sharedInstance();

    ~AlertGuideManager();
    AlertGuideManager(const AlertGuideManager&) = delete;
    AlertGuideManager& operator=(const AlertGuideManager&) = delete;

    // Opens "itms-apps://<App Store host>/app/id<App Store identifier>" on a later turn of the
    // main loop; returns at once. Nothing is opened when a setting is missing.
    void openScorePage();
    // Does nothing.
    void statisticScanExpression_showAlert(std::string_view name, bool showAlert);
    // One trigger check.
    void retriggerAllAfterUserGuide();

    // The manager's own steps.
    void p_onGrayConfigFetchFinished(const core::Notification& notification);
    // Nothing until the parameters have arrived, nothing while the prompt shows; else the
    // once-per-install trigger.
    void p_checkAllTrigger();
    // True when it presented the prompt, whose showing it then stores.
    bool p_showSend2ScoreAlertIfNeed();
    // Presents the prompt when the switch is on; true only when it became the presented screen.
    bool p_showScoreAlert(const std::string& title);
    // The trigger by scanned packs: more names under "scannedNames" than half the packs.
    // Nothing calls it.
    bool p_showScan2ScoreAlertIfNeed();

    // Weak: the app delegate owns the window.
    std::shared_ptr<ui::Window> window() const { return m_window.lock(); }
    void setWindow(const std::shared_ptr<ui::Window>& window) { m_window = window; }
    bool isShowingAlert() const { return m_isShowingAlert; }
    void setIsShowingAlert(bool showing) { m_isShowingAlert = showing; }
    bool isGrayConfigFetched() const { return m_isGrayConfigFetched; }
    void setIsGrayConfigFetched(bool fetched) { m_isGrayConfigFetched = fetched; }

private:
    AlertGuideManager() = default;
    void init();
    // "showedAlert" with the bit of value 1 set, the other bits kept.
    static void storeShowedAlert(std::int64_t showedAlert);

    std::weak_ptr<ui::Window> m_window;
    bool m_isShowingAlert = false;
    bool m_isGrayConfigFetched = false;
};
