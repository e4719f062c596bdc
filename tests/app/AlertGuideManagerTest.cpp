/*
 * Tests the rating-prompt manager against a launched app in the test environment. The inputs are
 * stored online parameters and a user-defaults counter under "showedAlert". The prompt is read
 * back as the root screen's presented alert. Each test drives the manager through the triggers the
 * app uses: the parameters' notification, foreground returns, the retrigger and the scan check. It
 * then checks the prompt, the counter, recorded statistics events and opened URLs. The manager is
 * shared, so tests clear its showing and fetched flags between cases within a test.
 */
#include "app/AlertGuideManager.h"

#include "app/ExpressionDataManager.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/app/AppTestEnvironment.h"
#include "tests/fixtures/ValuePrinter.h"
#include "tests/fixtures/ui/AlertTaps.h"

#include <gtest/gtest.h>
#include <optional>

using core::Value;

namespace {

// Only the exact text "1" for this parameter switches the prompt on, as the switch-off test shows.
const char* const showSwitch = "ONLINE_CONFIG_SCORE_ALERT";

} // namespace

// A launched app's window (a plain root screen on display) in the manager's hands.
class AlertGuideManagerTest : public AppTestEnvironment {
protected:
    // The window is handed over before launch finishes, so the check that launch triggers already
    // has a screen to present on.
    AlertGuideManagerTest() {
        manager->setWindow(window);
        application.finishLaunching(std::nullopt);
    }

    void parametersArrive() {
        // Posts the manager's parameters notification. The manager runs its check against whatever
        // parameters the test stored beforehand.
        core::NotificationCenter::defaultCenter().post(AlertGuideManager::onlineConfigNotification);
    }
    void returnToForeground() {
        // A background then a foreground return: the pair that makes the manager check again.
        application.enterBackground();
        application.enterForeground();
    }
    std::shared_ptr<ui::AlertController> prompt() const {
        // Null both when nothing is presented and when the presented screen is not an alert.
        return std::dynamic_pointer_cast<ui::AlertController>(root->presentedViewController());
    }
    static std::optional<Value> showedAlert() {
        // None when the counter was never written.
        return core::UserDefaults::standard().objectForKey("showedAlert");
    }

    ui::Application& application = ui::Application::sharedApplication();
    std::shared_ptr<AlertGuideManager> manager = AlertGuideManager::sharedInstance();
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    // Members initialise in declaration order, so root exists before it is shown and window is set
    // before the constructor body hands it to the manager.
    std::shared_ptr<ui::Window> window = showInWindow(root);
};

TEST_F(AlertGuideManagerTest, AFirstLaunchWithTheSwitchOnShowsThePromptWhenTheParametersArrive) {
    // The switch is already on at launch and at the foreground return below, yet nothing shows:
    // the manager waits for this run's notification.
    storeParameters({{showSwitch, "1"}});
    // Launch and foreground returns come before this run's parameters: the manager waits.
    returnToForeground();
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(showedAlert(), std::nullopt);

    parametersArrive();
    auto alert = prompt();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->preferredStyle(), ui::AlertControllerStyle::Alert);
    EXPECT_TRUE(alert->title().has_value() && !alert->title()->empty());
    EXPECT_EQ(alert->message(), std::nullopt);
    ASSERT_EQ(alert->actions().size(), 1u);
    // A single action, with this exact title.
    EXPECT_EQ(alert->actions()[0]->title(), "去好评");
    // Counted as shown at once, before any tap.
    EXPECT_EQ(showedAlert(), Value(1));
    EXPECT_TRUE(manager->isShowingAlert());
    EXPECT_EQ(recordedEvents(), std::vector<std::string>{"EVENT_SCORE_ALERT_SHOW"});

    // While it shows, further checks do nothing.
    advance(1);
    // Both triggers fire while the showing flag is set. The same alert stays up and no second show
    // event is recorded.
    parametersArrive();
    returnToForeground();
    EXPECT_EQ(prompt(), alert);
    EXPECT_EQ(recordedEvents().size(), 1u);
}

// The counter decides by parity. An absent or even count shows the prompt and writes count + 1; an
// odd count keeps the prompt away and is left untouched. For example, 4 gives 5, 6.0 gives the
// integer 7, the text "8" gives 9, and 1, 7 and -3 stay as they are.
TEST_F(AlertGuideManagerTest, TheBitDecidesAndIsTheOnlyBitWritten) {
    struct Case {
        std::optional<Value> before;
        bool shown;
        std::optional<Value> after;
    };
    const Case cases[] = {
        {std::nullopt, true, Value(1)}, {Value(4), true, Value(5)},
        {Value(6.0), true, Value(7)}, // any number is read
        {Value("8"), true, Value(9)}, // even one kept as text
        {Value(1), false, Value(1)},  // shown on this install already
        {Value(7), false, Value(7)},  // any odd number keeps it away
        {Value(-3), false, Value(-3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before ? c.before->description() : "absent");
        // Both flags are cleared so each case is a fresh first check.
        manager->setIsShowingAlert(false);
        manager->setIsGrayConfigFetched(false);
        advance(1); // an earlier prompt is up, and goes
        // The previous case's prompt is dismissed without animation, so prompt() sees only this
        // case's.
        root->dismissViewControllerAnimated_completion(false);
        // For the absent case a default Value is written, and the expected outcome matches a
        // counter never set.
        core::UserDefaults::standard().setObject("showedAlert", c.before.value_or(Value()));
        storeParameters({{showSwitch, "1"}});

        parametersArrive();
        EXPECT_EQ(prompt() != nullptr, c.shown);
        EXPECT_EQ(showedAlert(), c.after);
    }
}

TEST_F(AlertGuideManagerTest, WithTheSwitchOffNothingShowsAndEveryForegroundReturnAsksAgain) {
    // Any text other than exactly "1" counts as off: "0", "true", and "1" with a leading space.
    for (const char* value : {"0", "true", " 1"}) {
        SCOPED_TRACE(value);
        // The fetched flag is cleared each round, so the notification runs a full check again.
        manager->setIsGrayConfigFetched(false);
        storeParameters({{showSwitch, value}});
        parametersArrive();
        returnToForeground();
        EXPECT_EQ(prompt(), nullptr);
    }
    EXPECT_EQ(showedAlert(), std::nullopt);
    EXPECT_TRUE(recordedEvents().empty());

    // The parameters change (a later download): the next foreground return shows the prompt.
    storeParameters({{showSwitch, "1"}});
    // The fetched flag is still set from the last round, yet a foreground return alone rereads the
    // parameters and shows the prompt.
    returnToForeground();
    EXPECT_NE(prompt(), nullptr);
    EXPECT_EQ(showedAlert(), Value(1));
}

TEST_F(AlertGuideManagerTest, TheButtonRecordsItsEventAndOpensTheStorePageOnALaterTurn) {
    storeParameters({{showSwitch, "1"}});
    parametersArrive();
    auto alert = prompt();
    ASSERT_NE(alert, nullptr);
    // The alert must finish appearing before a tap on its action can dismiss it.
    advance(1); // the alert is up
    ASSERT_TRUE(testing_support::tapAlertAction(*alert, "去好评"));
    advance(1); // it has gone; its handler ran, and the opening on a later turn
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_FALSE(manager->isShowingAlert());
    EXPECT_EQ(recordedEvents(), (std::vector<std::string>{"EVENT_SCORE_ALERT_SHOW", "EVENT_SCORE_ALERT_OK"}));
    // The opening has already happened by this point, one turn after the tap.
    EXPECT_EQ(application.openedURLs(), std::vector<std::string>{appStoreURL});

    // Done for good: the bit is set.
    returnToForeground();
    // The counter is now odd, so the foreground return shows nothing.
    EXPECT_EQ(prompt(), nullptr);

    // Opening the page never happens inside the call, only on a later turn of the loop.
    manager->openScorePage();
    // Right after the direct call the count is still 1. After advance(0) runs the queued turn, the
    // same URL appears a second time, giving 2.
    EXPECT_EQ(application.openedURLs().size(), 1u);
    advance(0);
    EXPECT_EQ(application.openedURLs(), (std::vector<std::string>{appStoreURL, appStoreURL}));
}

// Nothing to open says so, naming the setting and none of the values.
TEST_F(AlertGuideManagerTest, WithoutTheStoreSettingsNoPageIsOpenedAndTheSettingIsNamed) {
    // Each round removes one of the two store settings and leaves the other in place.
    for (const char* missing : {"AppStoreHost", "AppStoreID"}) {
        SCOPED_TRACE(missing);
        auto settings = testSettings();
        settings.erase(missing);
        testing_support::writeSettings(bundle, settings);
        // Cleared so that only this round's line is compared.
        log.clear();
        manager->openScorePage();
        advance(0);
        EXPECT_TRUE(application.openedURLs().empty());
        EXPECT_EQ(log.lines(), std::vector<std::string>{"rating page: the setting \"" + std::string(missing) +
                                                        "\" is missing; the App Store page is not opened"});
    }
}

// Each case keeps the prompt from being presented. The manager must then leave the showing flag,
// the counter and the events untouched, so a later check can try again.
TEST_F(AlertGuideManagerTest, APromptThatIsNotPresentedIsNotCountedAndALaterCheckTriesAgain) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    // other occupies the root screen in the third case; bare is a window with no root screen.
    auto other = std::make_shared<ui::ViewController>();
    auto bare = std::make_shared<ui::Window>();
    const Case cases[] = {
        {"no window", [&] { manager->setWindow(nullptr); }, [&] { manager->setWindow(window); }},
        {"a window without a root screen", [&] { manager->setWindow(bare); },
         [&] { manager->setWindow(window); }},
        {"a root screen already presenting",
         [&] { root->presentViewController_animated_completion(other, false); },
         [&] { root->dismissViewControllerAnimated_completion(false); }},
    };
    storeParameters({{showSwitch, "1"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so that every notification runs the check.
        manager->setIsGrayConfigFetched(false);
        c.spoil();
        parametersArrive();
        EXPECT_EQ(prompt(), nullptr);
        EXPECT_FALSE(manager->isShowingAlert());
        EXPECT_EQ(showedAlert(), std::nullopt);
        EXPECT_TRUE(recordedEvents().empty());
        // Undoes this case's obstacle before the next case.
        c.mend();
    }
    // With all three mended, one foreground return shows the prompt and counts it exactly once.
    returnToForeground();
    EXPECT_NE(prompt(), nullptr);
    EXPECT_TRUE(manager->isShowingAlert());
    EXPECT_EQ(showedAlert(), Value(1));
    EXPECT_EQ(recordedEvents(), std::vector<std::string>{"EVENT_SCORE_ALERT_SHOW"});
}

// A retrigger before the parameters arrive shows nothing. The scan notice shows nothing even once
// the fetched flag is set. A retrigger after that shows the prompt.
TEST_F(AlertGuideManagerTest, RetriggeringIsOneCheckAndTheScanNoticeDoesNothing) {
    storeParameters({{showSwitch, "1"}});
    manager->statisticScanExpression_showAlert("笑脸", true);
    manager->retriggerAllAfterUserGuide(); // parameters not yet here
    EXPECT_EQ(prompt(), nullptr);
    // Set by hand rather than through the notification, so only the retrigger below can have shown
    // the prompt.
    manager->setIsGrayConfigFetched(true);
    manager->statisticScanExpression_showAlert("笑脸", true);
    EXPECT_EQ(prompt(), nullptr);
    manager->retriggerAllAfterUserGuide();
    EXPECT_NE(prompt(), nullptr);
}

// With five packs installed, three scanned names are more than 5 / 2 = 2.5 and show the prompt,
// while zero and two do not.
TEST_F(AlertGuideManagerTest, TheScanTriggerWantsMoreScannedNamesThanHalfThePacks) {
    auto catalogue = ExpressionDataManager::sharedInstance();
    auto fivePacks = std::make_shared<ExpressionDataManager::PackList>();
    for (int i = 0; i < 5; ++i)
        fivePacks->push_back(std::make_shared<LocalExpressionInfo>());
    catalogue->setInstalledExps(fivePacks);
    storeParameters({{showSwitch, "1"}});

    struct Case {
        std::size_t scanned;
        bool shown;
    };
    // Cases run in rising order and the counter is never reset. The first two leave it absent, so
    // the third is a first showing.
    for (auto [scanned, shown] : {Case{0, false}, Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(scanned);
        // The list repeats one name, so the count of entries is what is compared, duplicates
        // included.
        core::UserDefaults::standard().setObject("scannedNames", Value(Value::Array(scanned, Value("笑脸"))));
        EXPECT_EQ(manager->p_showScan2ScoreAlertIfNeed(), shown);
        EXPECT_EQ(prompt() != nullptr, shown);
        EXPECT_EQ(showedAlert(), shown ? std::optional<Value>(Value(1)) : std::nullopt);
    }
    ASSERT_NE(prompt(), nullptr);
    EXPECT_EQ(prompt()->title(), "这么多萌萌哒的表情\n赏个好评吧");
    // Once shown, the bit keeps it from showing again.
    advance(1);
    root->dismissViewControllerAnimated_completion(false);
    // The counter is now 1, an odd number, so the check answers false.
    EXPECT_FALSE(manager->p_showScan2ScoreAlertIfNeed());
}
