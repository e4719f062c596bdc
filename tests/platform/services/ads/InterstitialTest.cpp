/*
 * Checks the interstitial ad object's cycle of loading, presenting and dismissing, driven by the
 * Peer's load delay and failure switch, with a delegate that writes each callback as a line into a
 * shared log. Each test builds its ads through load(), which attaches the recording delegate,
 * sends a request naming one test device, and stores a strong reference in the delegate so that
 * the dismiss callback can release it. Peer state is reset in both the fixture's constructor and
 * its destructor, so setLoadDelay and setLoadsFail calls do not carry over to the next test. Time
 * moves only through advance(), so each expected callback order is exact.
 */
#include "platform/services/ads/Interstitial.h"

#include "platform/services/ads/InterstitialViewController.h"
#include "platform/services/ads/Peer.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/ui/ApplicationTestEnvironment.h"
#include "tests/fixtures/ui/RecordingViewController.h"
#include "tests/fixtures/ui/TouchDriver.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;
using ads::Interstitial;
using ads::Peer;
using testing_support::CallbackLog;
using testing_support::RecordingViewController;

namespace {

// Turns each delegate callback into one fixed log line, so tests can compare whole callback
// sequences as Lines; the failure line carries the error's domain and code, e.g. domain "ads" with
// code 2 gives "ad failed ads 2".
class RecordingAdDelegate : public ads::InterstitialDelegate {
public:
    explicit RecordingAdDelegate(CallbackLog log) : m_log(std::move(log)) {}

    void interstitialDidReceiveAd(Interstitial&) override { m_log->push_back("ad received"); }
    void interstitial_didFailToReceiveAdWithError(Interstitial&, const core::Error& error) override {
        m_log->push_back("ad failed " + error.domain() + " " + std::to_string(error.code()));
    }
    void interstitialWillPresentScreen(Interstitial&) override { m_log->push_back("ad will present"); }
    void interstitialDidFailToPresentScreen(Interstitial&) override { m_log->push_back("ad refused"); }
    void interstitialWillDismissScreen(Interstitial&) override { m_log->push_back("ad will dismiss"); }
    void interstitialDidDismissScreen(Interstitial&) override {
        m_log->push_back("ad did dismiss");
        // As the main screen does: the spent ad object goes, inside its own callback.
        ad.reset();
    }

    // Set by load(); once the test drops its own pointer this is the last owner, so resetting it
    // in interstitialDidDismissScreen checks that the ad survives being released from inside its
    // own callback.
    std::shared_ptr<Interstitial> ad;

private:
    CallbackLog m_log;
};

class InterstitialTest : public testing_support::ApplicationTestEnvironment {
protected:
    InterstitialTest() { Peer::resetForTesting(); }
    ~InterstitialTest() override { Peer::resetForTesting(); }

    // A new ad object with the recording delegate, loading a request for one test device.
    std::shared_ptr<Interstitial> load(const std::string& adUnit = "ca-app-pub-1/2") {
        // The delegate is set before loadRequest, so the received or failed callback that arrives
        // after the Peer's delay has a listener.
        auto ad = Interstitial::initWithAdUnitID(adUnit);
        ad->setDelegate(delegate);
        ads::Request request;
        request.setTestDevices({"device-1"});
        ad->loadRequest(request);
        // Stored after loading; a test that wants the ad gone early must clear this too, as
        // AnAdObjectGoneBeforeItsLoadEndsTellsNobody does.
        delegate->ad = ad;
        return ad;
    }

    CallbackLog calls = testing_support::makeCallbackLog();
    // Members initialise in declaration order, so calls already exists here and the delegate
    // writes into the same log the tests read.
    std::shared_ptr<RecordingAdDelegate> delegate = std::make_shared<RecordingAdDelegate>(calls);
};

} // namespace

TEST_F(InterstitialTest, AnAdLoadsOnceAfterThePeersDelay) {
    // The first pass keeps the default delay and the second sets 5 seconds; Peer is not reset
    // between passes, so both loads collect in Peer::loadRequests, which is why two identical
    // entries are expected at the end.
    for (double delay : {Peer::defaultLoadDelay, 5.0}) {
        SCOPED_TRACE(delay);
        calls->clear();
        if (delay != Peer::defaultLoadDelay)
            Peer::setLoadDelay(delay);
        auto ad = load();
        ad->loadRequest(ads::Request()); // loads once: ignored
        // Stopping 0.01 short of the delay and then stepping onto it pins the callback to the
        // delay itself: with 5.0 there is nothing at 4.99 and "ad received" at 5.00.
        advance(delay - 0.01);
        EXPECT_FALSE(ad->isReady());
        EXPECT_TRUE(calls->empty());
        advance(0.01);
        EXPECT_TRUE(ad->isReady());
        EXPECT_FALSE(ad->hasBeenUsed());
        EXPECT_EQ(*calls, Lines{"ad received"});
        // Waiting twice the delay longer shows that the second loadRequest was dropped, not merely
        // postponed.
        advance(delay * 2);
        EXPECT_EQ(calls->size(), 1u);
    }
    ads::Request expected;
    expected.setTestDevices({"device-1"});
    // Only the first request, with its test device, reaches the Peer; the bare Request from the
    // ignored second call never does.
    EXPECT_EQ(Peer::loadRequests(),
              (std::vector<Peer::LoadRequest>{{"ca-app-pub-1/2", expected}, {"ca-app-pub-1/2", expected}}));
}

TEST_F(InterstitialTest, ALoadFailsWhenThePeerSaysSoOrTheAdUnitIsEmpty) {
    struct Case {
        bool peerFails;
        std::string adUnit;
        std::string heard;
    };
    // A peer failure reports code 1 and an empty ad unit reports code 2, both in domain "ads"; the
    // empty unit fails even though the peer is set to succeed.
    const Case cases[] = {
        {true, "ca-app-pub-1/2", "ad failed ads 1"},
        {false, "", "ad failed ads 2"},
    };
    for (auto& c : cases) {
        calls->clear();
        Peer::setLoadsFail(c.peerFails);
        auto ad = load(c.adUnit);
        advance(Peer::defaultLoadDelay);
        EXPECT_EQ(*calls, Lines{c.heard});
        EXPECT_FALSE(ad->isReady());
    }
}

TEST_F(InterstitialTest, AnAdObjectGoneBeforeItsLoadEndsTellsNobody) {
    auto ad = load();
    delegate->ad.reset();
    ad.reset();
    // Both the ad and the delegate's copy are released before the delay ends, and advancing past
    // twice the delay checks that the pending load reaches the still-living delegate with nothing.
    advance(Peer::defaultLoadDelay * 2);
    EXPECT_TRUE(calls->empty());
}

TEST_F(InterstitialTest, TheAdCoversTheScreenUntilItsCloseButtonIsTapped) {
    auto main = RecordingViewController::make("Main", calls);
    auto window = showInWindow(main);
    auto ad = load();
    advance(Peer::defaultLoadDelay);
    calls->clear();

    // Presenting spends the ad at once: isReady turns false and hasBeenUsed turns true before the
    // presentation animation has run.
    ASSERT_TRUE(ad->presentFromRootViewController(*main));
    EXPECT_FALSE(ad->isReady());
    EXPECT_TRUE(ad->hasBeenUsed());
    advance(ui::ViewController::presentationDuration);
    // The ad's own will-present callback comes before the main screen's disappearance callbacks.
    EXPECT_EQ(*calls, (Lines{"ad will present", "Main viewWillDisappear animated",
                             "Main viewDidDisappear animated"}));
    auto screen = std::dynamic_pointer_cast<ads::InterstitialViewController>(main->presentedViewController());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->modalPresentationStyle(), ui::ModalPresentationStyle::FullScreen);
    EXPECT_EQ(screen->view()->frame(), window->bounds());
    EXPECT_EQ(screen->titleLabel()->text(), "广告");
    EXPECT_EQ(screen->closeButton()->accessibilityIdentifier(),
              ads::InterstitialViewController::closeButtonIdentifier);
    // The close button's centre must lie inside the window, or it could not be tapped.
    EXPECT_TRUE(
        window->bounds().contains(testing_support::TouchDriver::centerInRoot(*screen->closeButton())));
    EXPECT_EQ(Peer::presentationCount(), 1);

    // A spent ad is not shown again.
    calls->clear();
    EXPECT_FALSE(ad->presentFromRootViewController(*main));
    // A refusal returns false and is also reported to the delegate as "ad refused".
    EXPECT_EQ(*calls, Lines{"ad refused"});

    calls->clear();
    ad.reset(); // only the delegate holds it now, and lets go of it when it has gone
    testing_support::tap(*screen->closeButton());
    testing_support::tap(*screen->closeButton()); // a second tap while it goes changes nothing
    advance(ui::ViewController::presentationDuration);
    // Dismissal order is will-dismiss, then the main screen reappearing, then did-dismiss last,
    // which is where the delegate drops its reference.
    EXPECT_EQ(*calls, (Lines{"ad will dismiss", "Main viewWillAppear animated", "Main viewDidAppear animated",
                             "ad did dismiss"}));
    EXPECT_EQ(main->presentedViewController(), nullptr);
    // The delegate has let go, so the ad was destroyed from inside its own did-dismiss callback,
    // and the log shows no callback after that.
    EXPECT_EQ(delegate->ad, nullptr);
}

TEST_F(InterstitialTest, APresentationIsRefusedUnlessTheAdIsReadyAndTheScreenShowsNothingElse) {
    auto main = RecordingViewController::make("Main", calls);
    auto window = showInWindow(main);
    // loadViewIfNeeded gives this screen a view that is never placed in a window, unlike unloaded,
    // which never gets a view at all.
    auto offScreen = RecordingViewController::make("Off", calls);
    offScreen->loadViewIfNeeded();
    auto other = RecordingViewController::make("Other", calls);
    auto unloaded = RecordingViewController::make("Unloaded", calls);

    auto notReady = load();
    calls->clear();
    // A new ad whose load delay has not passed is not ready, so it is refused.
    EXPECT_FALSE(notReady->presentFromRootViewController(*main));
    EXPECT_EQ(*calls, Lines{"ad refused"});

    auto ad = load();
    advance(Peer::defaultLoadDelay);
    // Presenting other without animation leaves main already presenting, which is the third
    // refusal case in the loop.
    main->presentViewController_animated_completion(other, false);
    // Off the window, never loaded, and already presenting.
    for (ui::ViewController* screen :
         {static_cast<ui::ViewController*>(offScreen.get()), static_cast<ui::ViewController*>(unloaded.get()),
          static_cast<ui::ViewController*>(main.get())}) {
        calls->clear();
        EXPECT_FALSE(ad->presentFromRootViewController(*screen));
        EXPECT_EQ(*calls, Lines{"ad refused"});
    }
    EXPECT_TRUE(ad->isReady()); // still there for a later attempt
    EXPECT_EQ(Peer::presentationCount(), 0);
    // The refusals leave the presentation that was already showing untouched.
    EXPECT_EQ(main->presentedViewController(), other);
}
