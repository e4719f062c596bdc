#include "platform/core/Random.h"
#include "platform/services/ads/InterstitialViewController.h"
#include "tests/app/MainScreenFixture.h"

#include <gtest/gtest.h>

// Ads load one second after they are asked for (the ad server's default).
class MainViewControllerAdsTest : public MainScreenFixture {
protected:
    static int shown() { return ads::Peer::presentationCount(); }

    // Pushes the settings screen over the main screen and pops it again.
    void pushAndPop() {
        shell->pushViewController_animated(
            storyboard->instantiateViewControllerWithIdentifier("SettingViewController"), true);
        advance(1);
        shell->popViewControllerAnimated(true);
        advance(1);
    }
    // Closes the ad on screen, as its close button does, and lets it go.
    void closeAd() {
        auto ad = std::dynamic_pointer_cast<ads::InterstitialViewController>(main->presentedViewController());
        ASSERT_NE(ad, nullptr);
        testing_support::tap(*ad->closeButton());
        advance(1);
    }

    std::shared_ptr<MainViewController> main;
};

TEST_F(MainViewControllerAdsTest, OnlyTheIntegerValueOneOfTheSwitchTurnsAdsOn) {
    struct Case {
        const char* value;
        bool on;
    };
    for (const Case& c : std::vector<Case>{{"1", true},
                                           {"01", true},
                                           {" 1", true},
                                           {"1.5", true},
                                           {"2", false},
                                           {"true", false},
                                           {"", false},
                                           {"0", false}}) {
        SCOPED_TRACE(c.value);
        ads::Peer::resetForTesting();
        setAdSwitch(c.value);
        main = startMain();
        advance(1.5); // loaded during the first showing: no ad yet
        EXPECT_EQ(shown(), 0);
        core::Random::script({0, 0});
        pushAndPop();
        EXPECT_EQ(shown(), c.on ? 1 : 0);
        if (c.on)
            closeAd();
    }
}

TEST_F(MainViewControllerAdsTest, ADrawOf49PassesAnd50Fails) {
    setAdSwitch("1");
    main = startMain();
    advance(1.5);
    core::Random::script({50});
    pushAndPop();
    EXPECT_EQ(shown(), 0);
    core::Random::script({149});
    pushAndPop();
    EXPECT_EQ(shown(), 1);
}

TEST_F(MainViewControllerAdsTest, AnAdShownOnReturnIsReplacedAndTheReplacementWaitsForTheNextShowing) {
    setAdSwitch("1");
    main = startMain();
    advance(1.5);
    core::Random::script({0});
    pushAndPop();
    ASSERT_EQ(shown(), 1);
    auto first = main->interstitial();
    closeAd();
    // Closed: a new ad object loads and, shown on the main screen's did-appear, may come up as
    // soon as it has loaded.
    EXPECT_NE(main->interstitial(), first);
    core::Random::script({0});
    advance(1.5);
    EXPECT_EQ(shown(), 2);
    closeAd();
    // That one came from the ad-loaded callback: its replacement waits for the main screen to go
    // and come back.
    core::Random::script({0, 0});
    advance(1.5);
    EXPECT_EQ(shown(), 2);
    EXPECT_TRUE(main->interstitial()->isReady());
    pushAndPop();
    EXPECT_EQ(shown(), 3);
}

TEST_F(MainViewControllerAdsTest, ForegroundAttemptsSkipTheGuideAndAPresentedScreen) {
    firstRun();
    setAdSwitch("1");
    ads::Peer::setLoadDelay(5);
    main = startMain();
    auto& application = ui::Application::sharedApplication();
    application.enterBackground();
    application.enterForeground();
    advance(0);
    EXPECT_FALSE(main->isFirstShow());
    // The ad loads afterwards, over the guide.
    core::Random::script({0});
    advance(6);
    EXPECT_EQ(shown(), 1);
    // With the ad up, a return to the foreground makes no attempt.
    application.enterBackground();
    application.enterForeground();
    advance(1);
    EXPECT_EQ(shown(), 1);
}

TEST_F(MainViewControllerAdsTest, ARefusedPresentationSetsNoFlag) {
    setAdSwitch("1");
    main = startMain();
    advance(1.5);
    // A pushed screen covers the main screen: the ad-loaded test's presentation is refused.
    main->setIsFirstShow(false);
    shell->pushViewController_animated(
        storyboard->instantiateViewControllerWithIdentifier("SettingViewController"), false);
    advance(1);
    core::Random::script({0});
    main->interstitialDidReceiveAd(*main->interstitial());
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(main->isAdShownThisAppear());
    EXPECT_FALSE(main->willShowAd());
    EXPECT_FALSE(main->isAppearAfterAdShowing());
    // So the return to the main screen still shows it.
    core::Random::script({0});
    shell->popViewControllerAnimated(true);
    advance(1);
    EXPECT_EQ(shown(), 1);
}

TEST_F(MainViewControllerAdsTest, TheAdIsAskedForWithTheSettingsUnitAndTestDevice) {
    main = startMain();
    ASSERT_EQ(ads::Peer::loadRequests().size(), 1u);
    EXPECT_EQ(ads::Peer::loadRequests()[0].adUnitID, "test-unit");
    EXPECT_EQ(ads::Peer::loadRequests()[0].request.testDevices(), std::vector<std::string>{"test-device"});
}
