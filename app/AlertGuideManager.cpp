/*
 * Offers the rating prompt and opens the store page. The one shared manager observes launch,
 * return to foreground and the online parameters' arrival, and each leads to p_checkAllTrigger.
 * That check stays idle until the parameters have arrived and while a prompt shows. It reads the
 * "showedAlert" user default and presents the prompt on the window's root screen through
 * p_showScoreAlert. It sets the default's bit of value 1 only after a real presentation, and the
 * prompt's one button clears the showing flag and calls openScorePage.
 */
#include "app/AlertGuideManager.h"

#include "app/ExpressionDataManager.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "support/UpgradeConfig.h"
#include "support/UpgradeEvent.h"

namespace {

const std::string scoreAlertTitle = "喜欢这些表情吗？\n给我们一个好评吧";
const std::string scanAlertTitle = "这么多萌萌哒的表情\n赏个好评吧";
const std::string scoreButtonTitle = "去好评";

} // namespace

std::shared_ptr<AlertGuideManager> AlertGuideManager::sharedInstance() {
    // init runs only after the shared_ptr owns the object, since shared_from_this inside the
    // constructor would have no owner and throw std::bad_weak_ptr; the static local makes both
    // happen once.
    static const std::shared_ptr<AlertGuideManager> instance = [] {
        std::shared_ptr<AlertGuideManager> manager(new AlertGuideManager);
        manager->init();
        return manager;
    }();
    return instance;
}

void AlertGuideManager::init() {
    auto& center = core::NotificationCenter::defaultCenter();
    auto self = shared_from_this();
    center.addObserver(
        self, ui::ApplicationWillEnterForegroundNotification, nullptr,
        [](AlertGuideManager& manager, const core::Notification&) { manager.p_checkAllTrigger(); });
    center.addObserver(
        self, ui::ApplicationDidFinishLaunchingNotification, nullptr,
        [](AlertGuideManager& manager, const core::Notification&) { manager.p_checkAllTrigger(); });
    // The only path that sets m_isGrayConfigFetched, so the foreground and launch checks stay idle
    // until this notification has been posted.
    center.addObserver(self, onlineConfigNotification, nullptr,
                       [](AlertGuideManager& manager, const core::Notification& notification) {
                           manager.p_onGrayConfigFetchFinished(notification);
                       });
}

AlertGuideManager::~AlertGuideManager() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
}

void AlertGuideManager::openScorePage() {
    auto host = core::Settings::string("AppStoreHost");
    auto identifier = core::Settings::string("AppStoreID");
    // Without either setting there is no page to open; a broken URL is not sent out. The line
    // names the setting, never a value.
    for (auto [setting, value] : {std::pair{"AppStoreID", &identifier}, std::pair{"AppStoreHost", &host}}) {
        // The identifier is tested first, so with both settings missing only its name is logged.
        if (!*value || (*value)->empty()) {
            core::log("rating page: the setting \"%s\" is missing; the App Store page is not opened",
                      setting);
            return;
        }
    }
    std::string url = "itms-apps://" + *host + "/app/id" + *identifier;
    core::dispatchAsyncMain([url] { ui::Application::sharedApplication().openURL(url); });
}

void AlertGuideManager::statisticScanExpression_showAlert(std::string_view, bool) {}

void AlertGuideManager::retriggerAllAfterUserGuide() {
    p_checkAllTrigger();
}

void AlertGuideManager::p_onGrayConfigFetchFinished(const core::Notification&) {
    m_isGrayConfigFetched = true;
    p_checkAllTrigger();
}

void AlertGuideManager::p_checkAllTrigger() {
    if (!m_isGrayConfigFetched || m_isShowingAlert)
        return;
    p_showSend2ScoreAlertIfNeed();
}

void AlertGuideManager::storeShowedAlert(std::int64_t showedAlert) {
    // Example: a stored 6 is written back as 7; a stored 7 stays 7.
    core::UserDefaults::standard().setObject(showedAlertKey,
                                             core::Value(static_cast<unsigned long>(showedAlert | 1)));
}

bool AlertGuideManager::p_showSend2ScoreAlertIfNeed() {
    std::int64_t showedAlert = core::UserDefaults::standard().integerForKey(showedAlertKey);
    // Example: a stored 0 or 2 has the bit clear and the prompt may show; once 1 or 3 is stored,
    // every later check stops here.
    if (showedAlert & 1)
        return false;
    if (!p_showScoreAlert(scoreAlertTitle))
        return false;
    // Stored only after p_showScoreAlert reports a real presentation, so a refused or switched-off
    // prompt is offered again at a later check.
    storeShowedAlert(showedAlert);
    return true;
}

bool AlertGuideManager::p_showScoreAlert(const std::string& title) {
    if (!UpgradeConfig::isDisplayShowScoreAlert())
        return false;
    auto alert = ui::AlertController::alertControllerWithTitle_message_preferredStyle(
        title, std::nullopt, ui::AlertControllerStyle::Alert);
    // Weak, so the alert's handler does not keep the manager alive; with the manager gone, the tap
    // does nothing.
    std::weak_ptr<AlertGuideManager> weak = weak_from_this();
    alert->addAction(ui::AlertAction::actionWithTitle_style_handler(
        scoreButtonTitle, ui::AlertActionStyle::Default, [weak](ui::AlertAction&) {
            auto manager = weak.lock();
            if (!manager)
                return;
            UpgradeEvent::event_scoreAlertOk();
            // The only place here that clears the showing flag after a presentation, so until the
            // button is tapped every trigger check returns early.
            manager->setIsShowingAlert(false);
            manager->openScorePage();
        }));

    auto window = m_window.lock();
    // An expired window, or one without a root screen, gives nullptr and the prompt is dropped
    // before the flag is touched.
    auto root = window ? window->rootViewController() : nullptr;
    if (!root)
        return false;
    // Set before presenting, so that a check running meanwhile does nothing.
    m_isShowingAlert = true;
    root->presentViewController_animated_completion(alert, true);
    if (alert->presentingViewController() == nullptr) {
        // Refused (the root screen is presenting already, or is off the window): not shown.
        m_isShowingAlert = false;
        return false;
    }
    UpgradeEvent::event_scoreAlertShow();
    return true;
}

bool AlertGuideManager::p_showScan2ScoreAlertIfNeed() {
    auto& defaults = core::UserDefaults::standard();
    std::int64_t showedAlert = defaults.integerForKey(showedAlertKey);
    if (showedAlert & 1)
        return false;
    std::size_t scanned = 0;
    if (auto names = defaults.objectForKey(scannedNamesKey); names && names->asArray())
        scanned = names->asArray()->size();
    const auto& packs = ExpressionDataManager::sharedInstance()->installedExps();
    std::size_t packCount = packs ? packs->size() : 0;
    // Needs more scanned names than half the installed packs, rounded down: with 7 packs, 7/2 is 3
    // and 4 names are needed; with no pack list, one name suffices.
    if (scanned <= packCount / 2)
        return false;
    if (!p_showScoreAlert(scanAlertTitle))
        return false;
    storeShowedAlert(showedAlert);
    return true;
}
