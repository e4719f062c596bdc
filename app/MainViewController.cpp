/*
 * Implements the main screen apart from its ads. viewDidLoad marks the first showing, starts the
 * first ad and shows the library tab. It then lays the guide over everything if the guide is
 * needed, widens the title view for Chinese, and subscribes to background and foreground notices.
 * A tab's screen is made through the storyboard on the tab's first showing and kept. showTab then
 * only moves views in the container and restyles the two buttons. m_guideController being non-null
 * is what hides the status bar, so every change to that field is followed by a status bar update.
 */
#include "app/MainViewController.h"

#include "app/ExpressionLibraryViewController.h"
#include "app/RecentExpressionViewController.h"
#include "app/UserGuideViewController.h"
#include "platform/core/Locale.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gfx/Image.h"
#include "platform/services/ads/Interstitial.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/View.h"

namespace {

// The current tab's title colour, (120, 110, 68) on the 0 to 255 scale, fully opaque.
const gfx::Color currentTabTitleColor = gfx::Color::rgba(120 / 255.0, 110 / 255.0, 68 / 255.0, 1);
const gfx::Color otherTabTitleColor = gfx::Color::rgba(1, 1, 1, 1);

} // namespace

MainViewController::MainViewController() = default;

MainViewController::~MainViewController() = default;

bool MainViewController::isChineseFirst(const std::vector<std::string>& preferredLanguages) {
    // Only the first entry is checked: ["zh-Hant", "en"] gives true, ["en", "zh-Hans"] gives false
    // and an empty list gives false.
    return !preferredLanguages.empty() && preferredLanguages.front().starts_with("zh");
}

void MainViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // Blocks ads until the first disappearance or the first trip to the background clears it.
    m_isFirstShow = true;
    p_initInterstitial();
    p_showLibraryController();
    p_showUserGuideIfNeed();

    // Only the width changes; the title view's origin and height are kept.
    if (auto title = titleView(); title && isChineseFirst(core::Locale::preferredLanguages())) {
        gfx::Rect frame = title->frame();
        title->setFrame({frame.minX(), frame.minY(), chineseTitleViewWidth, frame.height()});
    }

    // Never removed: the main screen lives as long as the app. Tied to this screen's life all
    // the same, so nothing runs on a screen that a test let go.
    auto self = std::static_pointer_cast<MainViewController>(shared_from_this());
    auto& center = core::NotificationCenter::defaultCenter();
    center.addObserver(
        self, ui::ApplicationDidEnterBackgroundNotification, nullptr,
        [](MainViewController& screen, const core::Notification&) { screen.p_enterBackground(); });
    center.addObserver(
        self, ui::ApplicationWillEnterForegroundNotification, nullptr,
        [](MainViewController& screen, const core::Notification&) { screen.p_enterForeground(); });
}

void MainViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Runs on each appearance, for example after returning from settings, so looks changed by
    // other screens are put back.
    p_setupAppearance();
}

void MainViewController::didReceiveMemoryWarning() {
    ViewController::didReceiveMemoryWarning();
}

bool MainViewController::prefersStatusBarHidden() const {
    return m_guideController != nullptr;
}

void MainViewController::onLibraryButtonClicked(ui::Button&) {
    p_showLibraryController();
}

void MainViewController::onRecentButtonClicked(ui::Button&) {
    p_showRecentController();
}

void MainViewController::onSettingButtonClicked(ui::Button&) {
    // Without a storyboard or a navigation controller, the tap does nothing.
    auto board = storyboard();
    auto navigation = navigationController();
    if (!board || !navigation)
        return;
    if (auto settings = board->instantiateViewControllerWithIdentifier("SettingViewController"))
        navigation->pushViewController_animated(settings, true);
}

void MainViewController::p_setupAppearance() {
    auto& application = ui::Application::sharedApplication();
    application.setStatusBarHidden_withAnimation(false, ui::StatusBarAnimation::None);
    application.setStatusBarStyle_animated(ui::StatusBarStyle::LightContent, false);
    if (auto navigation = navigationController()) {
        auto bar = navigation->navigationBar();
        // Empty images replace the bar's default background and its shadow.
        bar->setBackgroundImage_forBarMetrics(gfx::Image::empty(), ui::BarMetrics::Default);
        bar->setShadowImage(gfx::Image::empty());
    }
}

namespace {

// The scene's screen, made by the owner's storyboard; none without one.
template <class Screen>
std::shared_ptr<Screen> instantiate(const ui::ViewController& owner, const char* scene) {
    // The result is null when there is no storyboard or when the scene makes some other type.
    auto board = owner.storyboard();
    return std::dynamic_pointer_cast<Screen>(board ? board->instantiateViewControllerWithIdentifier(scene)
                                                   : nullptr);
}

} // namespace

void MainViewController::p_showLibraryController() {
    // Made once, on the first showing, and then reused for every later switch.
    if (!m_libraryController)
        m_libraryController =
            instantiate<ExpressionLibraryViewController>(*this, "ExpressionLibraryViewController");
    showTab(m_libraryController, m_recentController, Tab::Library);
}

void MainViewController::p_showRecentController() {
    if (!m_recentController)
        m_recentController =
            instantiate<RecentExpressionViewController>(*this, "RecentExpressionViewController");
    showTab(m_recentController, m_libraryController, Tab::Recent);
}

void MainViewController::showTab(const std::shared_ptr<ui::ViewController>& shown,
                                 const std::shared_ptr<ui::ViewController>& other, Tab tab) {
    auto container = containerView();
    // Reading view() loads the tab's view if needed. The frame is reset to the container's bounds
    // on every switch.
    if (shown && container) {
        const auto& tabView = shown->view();
        tabView->setFrame(container->bounds());
        container->addSubview(tabView);
        addChildViewController(shown);
    }
    // Checking isViewLoaded keeps a tab that was never shown from loading its view only to be
    // removed.
    if (other && other->isViewLoaded())
        other->view()->removeFromSuperview();
    applyButtonLooks(tab);
}

void MainViewController::applyButtonLooks(Tab tab) {
    using ui::ControlState;
    // A tab's half: checked when it is the current tab, else unchecked with its pressed look.
    auto look = [this](const std::shared_ptr<ui::Button>& button, bool current, const std::string& side) {
        if (!button)
            return;
        // For "left" as the current tab, both states use "tab_img_check_left". Otherwise Normal
        // uses "tab_img_uncheck_left" and Highlighted uses "tab_img_uncheck_left_press", because
        // the "_press" suffix binds to the unchecked name only.
        std::string checked = "tab_img_check_" + side, unchecked = "tab_img_uncheck_" + side;
        button->setBackgroundImage(p_resizeImageWithName(current ? checked : unchecked),
                                   ControlState::Normal);
        button->setBackgroundImage(p_resizeImageWithName(current ? checked : unchecked + "_press"),
                                   ControlState::Highlighted);
        button->setTitleColor(current ? currentTabTitleColor : otherTabTitleColor, ControlState::Normal);
    };
    look(libraryButton(), tab == Tab::Library, "left");
    look(recentButton(), tab == Tab::Recent, "right");
}

std::shared_ptr<gfx::Image> MainViewController::p_resizeImageWithName(const std::string& name) const {
    // The asset is loaded at the main screen's scale; a missing asset returns null instead of a
    // resizable image.
    auto image = gfx::Image::named(name, ui::Screen::main().scale());
    if (!image)
        return nullptr;
    gfx::Size size = image->size();
    // A 30 × 20 image gets horizontal insets of 14 and vertical insets of 9, leaving a 2 × 2
    // centre to stretch.
    double vertical = size.height / 2 - 1, horizontal = size.width / 2 - 1;
    return image->resizableImageWithCapInsets({vertical, horizontal, vertical, horizontal});
}

void MainViewController::p_showUserGuideIfNeed() {
    // The guide never comes back once it has been marked as shown.
    if (UserGuideViewController::isUserGuideShown())
        return;
    auto board = storyboard();
    m_guideController = std::dynamic_pointer_cast<UserGuideViewController>(
        board ? board->instantiateViewControllerWithIdentifier("UserGuideViewController") : nullptr);
    if (!m_guideController)
        return;
    // The screen holds the guide, so the callback holds the screen weakly: a strong hold would
    // make a cycle that outlives a screen let go while its guide is up.
    std::weak_ptr<MainViewController> weak = std::static_pointer_cast<MainViewController>(shared_from_this());
    m_guideController->setWillDismissBlock([weak](bool finished) {
        if (auto self = weak.lock())
            self->p_guideWillDismiss(finished);
    });
    if (auto navigation = navigationController())
        navigation->view()->addSubview(m_guideController->view());
    // prefersStatusBarHidden is now true, so this update hides the status bar.
    setNeedsStatusBarAppearanceUpdate();
}

void MainViewController::p_guideWillDismiss(bool finished) {
    // A dismissal that did not finish keeps the guide held and the status bar hidden.
    if (!finished)
        return;
    // The guide calls this from its own completion: keep it alive until that returns.
    auto guide = std::move(m_guideController);
    // With the field now null, this update shows the status bar again; the local copy releases the
    // guide when the function returns.
    setNeedsStatusBarAppearanceUpdate();
}
