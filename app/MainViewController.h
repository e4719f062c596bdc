#pragma once

#include "platform/services/ads/InterstitialDelegate.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace ads {
class Interstitial;
}
namespace gfx {
class Image;
}
namespace ui {
class Button;
class View;
} // namespace ui

class ExpressionLibraryViewController;
class RecentExpressionViewController;
class UserGuideViewController;

// The app's first screen and the root of the navigation stack (scene "MainViewController"). It
// shows the library tab or the recent tab in its container, switched by the two buttons of its
// title view; opens the settings; lays the first-run guide over the navigation controller's
// whole view on a first run, with the status bar hidden meanwhile; and sets the look of the
// status bar and the navigation bar each time it is about to appear. A tab screen is made on its
// tab's first showing and then kept, a child of this screen for the rest of the run; a switch
// only moves views.
//
// It also shows interstitial ads by the online switch "ONLINE_CONFIG_AD_ENABLE"
// (MainViewController+Ads.cpp): at most once per showing of this screen, never before it has
// first disappeared or the app has first gone to the background, and with one chance in two per
// attempt. Attempts come when this screen has appeared, when an ad has loaded and when the app
// returns to the foreground; each ad object serves one showing.
class MainViewController : public ui::ViewController, public ads::InterstitialDelegate {
public:
    // The title view's width when the first preferred language is Chinese.
    static constexpr double chineseTitleViewWidth = 122.0;
    static constexpr const char* onlineAdSwitchKey = "ONLINE_CONFIG_AD_ENABLE";

    MainViewController();
    ~MainViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;
    // True exactly while the guide is on screen.
    bool prefersStatusBarHidden() const override;

    // The scene's actions; the sender is not read.
    void onLibraryButtonClicked(ui::Button& sender);
    void onRecentButtonClicked(ui::Button& sender);
    // Pushes a newly made settings screen, animated.
    void onSettingButtonClicked(ui::Button& sender);

    void p_setupAppearance();
    void p_showLibraryController();
    void p_showRecentController();
    void p_showUserGuideIfNeed();
    // The asset made resizable so that only its 2 x 2-point centre repeats; a new image on every
    // call, none when the asset is missing.
    std::shared_ptr<gfx::Image> p_resizeImageWithName(const std::string& name) const;
    void p_enterBackground();
    void p_enterForeground();

    // Whether the first entry of the languages begins with "zh" (zh-Hans, zh-Hant, zh-HK...). An
    // empty list is not Chinese.
    static bool isChineseFirst(const std::vector<std::string>& preferredLanguages);

    // Ads (MainViewController+Ads.cpp).
    void p_initInterstitial();
    std::shared_ptr<ads::Interstitial> createAndLoadInterstitial();
    float p_showAdPercent() const { return 0.5f; }
    // The show test: ready, the switch's integer value is 1, the draw, no ad yet in this showing,
    // not the first showing. The flags of a shown ad are set only when it really comes up.
    void p_showInterstitialIfNeed();
    void interstitialDidReceiveAd(ads::Interstitial& ad) override;
    void interstitialDidDismissScreen(ads::Interstitial& ad) override;

    // The scene's outlets, not owned.
    std::shared_ptr<ui::View> containerView() const { return m_containerView.lock(); }
    void setContainerView(const std::shared_ptr<ui::View>& view) { m_containerView = view; }
    std::shared_ptr<ui::Button> libraryButton() const { return m_libraryButton.lock(); }
    void setLibraryButton(const std::shared_ptr<ui::Button>& button) { m_libraryButton = button; }
    std::shared_ptr<ui::Button> recentButton() const { return m_recentButton.lock(); }
    void setRecentButton(const std::shared_ptr<ui::Button>& button) { m_recentButton = button; }
    std::shared_ptr<ui::View> titleView() const { return m_titleView.lock(); }
    void setTitleView(const std::shared_ptr<ui::View>& view) { m_titleView = view; }

    const std::shared_ptr<ExpressionLibraryViewController>& libraryController() const {
        return m_libraryController;
    }
    void setLibraryController(std::shared_ptr<ExpressionLibraryViewController> controller) {
        m_libraryController = std::move(controller);
    }
    const std::shared_ptr<RecentExpressionViewController>& recentController() const {
        return m_recentController;
    }
    void setRecentController(std::shared_ptr<RecentExpressionViewController> controller) {
        m_recentController = std::move(controller);
    }
    const std::shared_ptr<UserGuideViewController>& guideController() const { return m_guideController; }
    void setGuideController(std::shared_ptr<UserGuideViewController> controller) {
        m_guideController = std::move(controller);
    }

    const std::shared_ptr<ads::Interstitial>& interstitial() const { return m_interstitial; }
    void setInterstitial(std::shared_ptr<ads::Interstitial> interstitial) {
        m_interstitial = std::move(interstitial);
    }
    bool isFirstShow() const { return m_isFirstShow; }
    void setIsFirstShow(bool value) { m_isFirstShow = value; }
    bool isAdShownThisAppear() const { return m_isAdShownThisAppear; }
    void setIsAdShownThisAppear(bool value) { m_isAdShownThisAppear = value; }
    bool willShowAd() const { return m_willShowAd; }
    void setWillShowAd(bool value) { m_willShowAd = value; }
    bool isAppearAfterAdShowing() const { return m_isAppearAfterAdShowing; }
    void setIsAppearAfterAdShowing(bool value) { m_isAppearAfterAdShowing = value; }

private:
    // Which tab's rows of the buttons' looks to apply.
    enum class Tab { Library, Recent };
    // Puts the tab's screen (when there is one) into the container as a child, takes the other
    // tab's view out, and gives the buttons the tab's looks.
    void showTab(const std::shared_ptr<ui::ViewController>& shown,
                 const std::shared_ptr<ui::ViewController>& other, Tab tab);
    void applyButtonLooks(Tab tab);
    void p_guideWillDismiss(bool finished);

    std::weak_ptr<ui::View> m_containerView;
    std::weak_ptr<ui::Button> m_libraryButton;
    std::weak_ptr<ui::Button> m_recentButton;
    std::weak_ptr<ui::View> m_titleView;

    std::shared_ptr<ExpressionLibraryViewController> m_libraryController;
    std::shared_ptr<RecentExpressionViewController> m_recentController;
    std::shared_ptr<UserGuideViewController> m_guideController;

    std::shared_ptr<ads::Interstitial> m_interstitial;
    bool m_isFirstShow = false;
    bool m_isAdShownThisAppear = false;
    bool m_willShowAd = false;
    bool m_isAppearAfterAdShowing = false;
};
