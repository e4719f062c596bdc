#pragma once

#include "platform/core/Error.h"

namespace ads {

class Interstitial;

// What an ad object tells its delegate. Every notice has an empty default: a delegate overrides
// what it wants to hear.
class InterstitialDelegate {
public:
    virtual ~InterstitialDelegate() = default;

    // The ad has loaded and is ready to be presented.
    virtual void interstitialDidReceiveAd(Interstitial&) {}
    virtual void interstitial_didFailToReceiveAdWithError(Interstitial&, const core::Error&) {}
    // The ad screen is about to come up over the presenting screen.
    virtual void interstitialWillPresentScreen(Interstitial&) {}
    // A presentation was refused (the ad is not ready or used, the screen is not on display or
    // already presents another).
    virtual void interstitialDidFailToPresentScreen(Interstitial&) {}
    // The user closed the ad screen: before it goes, and once it has gone.
    virtual void interstitialWillDismissScreen(Interstitial&) {}
    virtual void interstitialDidDismissScreen(Interstitial&) {}
};

} // namespace ads
