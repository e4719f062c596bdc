/*
 * Decides when the main screen shows an interstitial ad. The first ad object is made at load, and
 * each dismissal replaces it with a freshly loading one. Attempts come from viewDidAppear, from an
 * ad that finishes loading and from a return to the foreground. p_showInterstitialIfNeed gates all
 * of them. Four flags carry the state between these calls: the first showing, an ad already shown
 * in this showing, an ad about to cover the screen, and the reappearance that follows an ad.
 */
#include "app/MainViewController.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/core/Strings.h"
#include "platform/services/ads/Interstitial.h"
#include "platform/services/ads/Request.h"
#include "support/UpgradeConfig.h"

void MainViewController::p_initInterstitial() {
    if (!m_interstitial)
        m_interstitial = createAndLoadInterstitial();
}

// The unit ID and the test device come from the settings, with an empty string when a setting is
// unset. This screen becomes the delegate, which requires it to be owned by a shared_ptr.
std::shared_ptr<ads::Interstitial> MainViewController::createAndLoadInterstitial() {
    auto ad = ads::Interstitial::initWithAdUnitID(
        core::Settings::string(ads::Interstitial::adUnitIDSetting).value_or(""));
    ad->setDelegate(std::static_pointer_cast<MainViewController>(shared_from_this()));
    ads::Request request;
    request.setTestDevices({core::Settings::string(ads::Interstitial::testDeviceIDSetting).value_or("")});
    ad->loadRequest(request);
    return ad;
}

void MainViewController::p_showInterstitialIfNeed() {
    if (!m_interstitial || !m_interstitial->isReady())
        return;
    // The draw is taken in every test that finds an ad ready, whatever the switch says.
    std::uint32_t draw = core::arc4random();
    auto enabled = UpgradeConfig::getCustomeOnlineConfig(onlineAdSwitchKey);
    if (core::Strings::intValue(enabled.value_or("")) != 1)
        return;
    // The draw modulo 100, divided by 100, gives 0.00 to 0.99. At 0.5, a draw of 1234 gives 0.34
    // and goes on, while 1267 gives 0.67 and stops.
    if (static_cast<double>(draw % 100) / 100.0 >= static_cast<double>(p_showAdPercent()))
        return;
    if (m_isAdShownThisAppear || m_isFirstShow)
        return;

    // Set before the presentation (its did-disappear reads them), and put back when the client
    // refuses it: an ad that never came up was not shown.
    bool wasAppearAfterAdShowing = m_isAppearAfterAdShowing;
    bool wasWillShowAd = m_willShowAd;
    m_isAppearAfterAdShowing = true;
    m_isAdShownThisAppear = true;
    m_willShowAd = true;
    auto ad = m_interstitial; // the delegate's notices may replace it
    if (!ad->presentFromRootViewController(*this)) {
        m_isAppearAfterAdShowing = wasAppearAfterAdShowing;
        m_isAdShownThisAppear = false;
        m_willShowAd = wasWillShowAd;
    }
}

void MainViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // The appearance that follows an ad's dismissal makes no new attempt. Both flags are cleared
    // afterwards, so the next real appearance may try again.
    if (!m_isAppearAfterAdShowing)
        p_showInterstitialIfNeed();
    m_isAppearAfterAdShowing = false;
    m_willShowAd = false;
}

void MainViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    m_isFirstShow = false;
    // A disappearance caused by the ad keeps the shown-this-appear flag set. A later attempt in
    // the same showing, such as the next ad finishing its load, is then refused.
    if (!m_willShowAd)
        m_isAdShownThisAppear = false;
}

// Clears every block, so the return to the foreground may show an ad even during the first
// showing.
void MainViewController::p_enterBackground() {
    m_willShowAd = false;
    m_isAdShownThisAppear = false;
    m_isFirstShow = false;
}

void MainViewController::p_enterForeground() {
    // No attempt while the guide is up or while anything, an ad included, is presented over this
    // screen.
    if (m_guideController || presentedViewController())
        return;
    p_showInterstitialIfNeed();
}

void MainViewController::interstitialDidReceiveAd(ads::Interstitial&) {
    p_showInterstitialIfNeed();
}

void MainViewController::interstitialDidDismissScreen(ads::Interstitial&) {
    // The new ad's load completion calls interstitialDidReceiveAd, which is one more attempt.
    m_interstitial = createAndLoadInterstitial();
}
