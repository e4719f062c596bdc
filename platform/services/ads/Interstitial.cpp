/*
 * Models one full-screen ad object, driven by the shared PeerState instead of a network.
 * loadRequest records the request and schedules finishLoading on the main run loop, which settles
 * the state as Ready or Failed and notifies the delegate. presentFromRootViewController then shows
 * an InterstitialViewController, whose close button calls back into close. The state only moves
 * forward (New, Loading, Ready or Failed, Presented, Dismissing), so each object loads once and
 * presents once.
 */
#include "platform/services/ads/Interstitial.h"

#include "platform/core/History.h"
#include "platform/services/ads/InterstitialViewController.h"
#include "platform/services/ads/PeerState.h"
#include "platform/ui/View.h"

namespace ads {

// The constructor is private, so make_shared cannot reach it. The object must be owned by a
// shared_ptr from the start, because the methods below call weak_from_this and shared_from_this.
std::shared_ptr<Interstitial> Interstitial::initWithAdUnitID(std::string adUnitID) {
    return std::shared_ptr<Interstitial>(new Interstitial(std::move(adUnitID)));
}

Interstitial::Interstitial(std::string adUnitID) : m_adUnitID(std::move(adUnitID)) {}

// A load still in flight has its scheduled outcome cancelled, so the run loop drops the timer
// along with the object.
Interstitial::~Interstitial() {
    if (m_state == State::Loading)
        core::RunLoop::main().cancel(m_loadTimer);
}

// Only a New object loads. A second call, or one made after the load failed, is ignored rather
// than restarting.
void Interstitial::loadRequest(const Request& request) {
    if (m_state != State::New)
        return;
    auto& peer = PeerState::shared();
    // The peer keeps only the latest Peer::recordLimit requests, oldest first, so tests can check
    // what was asked.
    core::appendKeepingLast(peer.loadRequests, Peer::LoadRequest{m_adUnitID, request}, Peer::recordLimit);
    m_state = State::Loading;
    // The timer holds only a weak reference. An ad released before the delay passes is not kept
    // alive, and the callback does nothing.
    m_loadTimer = core::RunLoop::main().schedule(peer.loadDelay, [weak = weak_from_this()] {
        if (auto self = weak.lock())
            self->finishLoading();
    });
}

void Interstitial::finishLoading() {
    // Keeps the object alive until the delegate call below returns.
    auto self = shared_from_this(); // the delegate may let go of this ad object
    std::optional<core::Error> failure;
    // The empty ad unit is checked first, so it yields InvalidAdUnit even while the peer is set to
    // fail every load.
    if (m_adUnitID.empty())
        failure = core::Error(errorDomain, InvalidAdUnit);
    else if (PeerState::shared().loadsFail)
        failure = core::Error(errorDomain, NoFill);
    // The state is settled before the delegate hears of it, so a delegate that calls isReady or
    // presents from inside the notice sees Ready.
    m_state = failure ? State::Failed : State::Ready;
    auto delegate = m_delegate.lock();
    if (!delegate)
        return;
    if (failure)
        delegate->interstitial_didFailToReceiveAdWithError(*this, *failure);
    else
        delegate->interstitialDidReceiveAd(*this);
}

bool Interstitial::presentFromRootViewController(ui::ViewController& viewController) {
    auto self = shared_from_this();
    // A screen counts as on display only when its view is loaded and sits in a window.
    bool onDisplay = viewController.isViewLoaded() && viewController.view()->window();
    // isReady is true only in Ready, so Loading, Failed and already presented ads are refused here
    // too.
    if (!isReady() || !onDisplay || viewController.presentedViewController()) {
        if (auto delegate = m_delegate.lock())
            delegate->interstitialDidFailToPresentScreen(*this);
        return false;
    }
    // The close callback captures the ad weakly and the ad holds the screen weakly, so neither
    // keeps the other alive.
    auto screen = std::make_shared<InterstitialViewController>([weak = weak_from_this()] {
        if (auto ad = weak.lock())
            ad->close();
    });
    screen->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    // The state changes before the delegate is told, so hasBeenUsed is already true and a nested
    // present is refused.
    m_state = State::Presented;
    m_screen = screen;
    // Counted at the moment of presenting, before the animation.
    ++PeerState::shared().presentations;
    if (auto delegate = m_delegate.lock())
        delegate->interstitialWillPresentScreen(*this);
    viewController.presentViewController_animated_completion(screen, true);
    return true;
}

void Interstitial::close() {
    auto screen = m_screen.lock();
    // Acts only once. Dismissing makes later taps no-ops, and so does a screen that has already
    // gone.
    if (m_state != State::Presented || !screen)
        return;
    auto self = shared_from_this();
    m_state = State::Dismissing;
    if (auto delegate = m_delegate.lock())
        delegate->interstitialWillDismissScreen(*this);
    // The state stays Dismissing after the screen goes, so the ad reports itself as used for good.
    screen->dismissViewControllerAnimated_completion(true, [weak = weak_from_this()] {
        auto ad = weak.lock();
        if (!ad)
            return;
        if (auto delegate = ad->m_delegate.lock())
            delegate->interstitialDidDismissScreen(*ad);
    });
}

} // namespace ads
