#pragma once

#include "platform/core/RunLoop.h"
#include "platform/services/ads/InterstitialDelegate.h"
#include "platform/services/ads/Request.h"

#include <memory>
#include <string>

namespace ui {
class ViewController;
}

namespace ads {

class InterstitialViewController;

// One full-screen ad: made for an ad unit, loaded once with a request, presented once from a
// screen on display, then spent (a new ad object serves the next showing).
//
// Where our platform differs from the phone's ad clients: nothing goes over the network. A load
// ends on the main run loop after the peer's load delay (Peer), with the ad received or, when the
// peer says so or the ad unit is empty, failed; the ad itself is a screen drawn here (colours and
// a label) with a close button. The ad unit and the test device come from the settings named
// below.
class Interstitial : public std::enable_shared_from_this<Interstitial> {
public:
    static constexpr const char* adUnitIDSetting = "AdUnitID";
    static constexpr const char* testDeviceIDSetting = "AdTestDeviceID";
    static constexpr const char* errorDomain = "ads";
    enum ErrorCode : std::int64_t { NoFill = 1, InvalidAdUnit = 2 };

    static std::shared_ptr<Interstitial> initWithAdUnitID(std::string adUnitID);
    ~Interstitial();
    Interstitial(const Interstitial&) = delete;
    Interstitial& operator=(const Interstitial&) = delete;

    const std::string& adUnitID() const { return m_adUnitID; }
    std::shared_ptr<InterstitialDelegate> delegate() const { return m_delegate.lock(); }
    // Held without owning it.
    void setDelegate(std::weak_ptr<InterstitialDelegate> delegate) { m_delegate = std::move(delegate); }

    // Starts the load; an ad object loads once, so later calls do nothing. Main thread.
    void loadRequest(const Request& request);
    // Loaded and not yet presented.
    bool isReady() const { return m_state == State::Ready; }
    // Presented once already.
    bool hasBeenUsed() const { return m_state == State::Presented || m_state == State::Dismissing; }

    // Presents the ad screen full screen over the screen, animated: the screen disappears behind
    // it and appears again when the user closes it. Refused (false, and the delegate hears it)
    // unless the ad is ready and the screen is in a window and presents nothing else.
    bool presentFromRootViewController(ui::ViewController& viewController);

private:
    enum class State { New, Loading, Ready, Failed, Presented, Dismissing };

    explicit Interstitial(std::string adUnitID);
    void finishLoading();
    void close();

    std::string m_adUnitID;
    std::weak_ptr<InterstitialDelegate> m_delegate;
    State m_state = State::New;
    core::RunLoop::TimerId m_loadTimer = 0;
    std::weak_ptr<InterstitialViewController> m_screen;
};

} // namespace ads
