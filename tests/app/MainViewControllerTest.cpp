/*
 * Tests the main screen's controller and its first-run guide. The tests cover the title width by
 * language, tab screens made lazily and swapped in one container, and tab button images and title
 * colours. They also cover the resizable-image helper, pushing settings, and how the guide shows,
 * fades and stores its flag. UserGuideTest adds showLastPage, which scrolls the guide's pages to
 * the end where the start button is tapped.
 */
#include "app/SettingViewController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScrollView.h"
#include "tests/app/MainScreenFixture.h"

#include <gtest/gtest.h>

class MainViewControllerTest : public MainScreenFixture {};

TEST_F(MainViewControllerTest, TheTitleViewNarrowsOnlyWhenTheFirstLanguageIsChinese) {
    struct Case {
        std::vector<std::string> languages;
        bool narrow;
    };
    // Only the first language decides. The match is case-sensitive: "ZH-Hans" stays wide, and so
    // does "en-CN" even with Chinese second. No languages at all is also wide.
    for (const Case& c : std::vector<Case>{{{"zh-Hant-TW"}, true},
                                           {{"zh-HK", "en"}, true},
                                           {{"en-CN", "zh-Hans"}, false},
                                           {{"ZH-Hans"}, false},
                                           {{}, false}}) {
        SCOPED_TRACE(c.languages.empty() ? "(none)" : c.languages.front());
        // Set before startMain because the title view is sized when the shell starts.
        core::Locale::setPreferredLanguages(c.languages);
        auto main = startMain();
        ASSERT_NE(main, nullptr);
        double width = main->titleView()->frame().width();
        if (c.narrow)
            EXPECT_EQ(width, MainViewController::chineseTitleViewWidth);
        else
            EXPECT_GT(width, MainViewController::chineseTitleViewWidth);
    }
}

TEST_F(MainViewControllerTest, TabScreensAreMadeOnceAndTheTabShownComesToTheFront) {
    // At start only the library screen exists. The recent screen is made on its first tap.
    auto main = startMain();
    auto library = main->libraryController();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(main->recentController(), nullptr);
    auto container = main->containerView();
    EXPECT_EQ(library->view()->superview(), container);
    // The tab's view fills the container's bounds.
    EXPECT_EQ(library->view()->frame(), container->bounds());

    testing_support::tap(*main->recentButton());
    auto recent = main->recentController();
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->view()->superview(), container);
    // Showing one tab takes the other tab's view out of the container.
    EXPECT_EQ(library->view()->superview(), nullptr);
    testing_support::tap(*main->libraryButton());
    testing_support::tap(*main->recentButton());
    EXPECT_EQ(main->recentController(), recent);
    EXPECT_EQ(main->libraryController(), library);
    // Switching back and forth reuses the same two screens, so there are never more than two
    // children.
    EXPECT_EQ(main->childViewControllers().size(), 2u);

    // A tap on the tab shown: same looks, its view on top of the container.
    auto extra = std::make_shared<ui::View>();
    // A view is put on top of the container so that the next step can prove the tap brings the
    // recent view back to the front.
    container->addSubview(extra);
    auto normal = main->recentButton()->backgroundImageForState(ui::ControlState::Normal);
    testing_support::tap(*main->recentButton());
    EXPECT_EQ(container->subviews().back(), recent->view());
    EXPECT_EQ(main->recentButton()->titleColorForState(ui::ControlState::Normal),
              gfx::Color::rgba(120 / 255.0, 110 / 255.0, 68 / 255.0, 1));
    EXPECT_EQ(main->libraryButton()->titleColorForState(ui::ControlState::Normal), gfx::Color::whiteColor());
    // Only the first pixel is compared: tapping the current tab leaves its normal background
    // looking the same.
    EXPECT_EQ(main->recentButton()->backgroundImageForState(ui::ControlState::Normal)->pixels()[0],
              normal->pixels()[0]);
}

TEST_F(MainViewControllerTest, TheButtonsShowTheCurrentTabByImageAndTitleColour) {
    auto main = startMain();
    const gfx::Color current = gfx::Color::rgba(120 / 255.0, 110 / 255.0, 68 / 255.0, 1);
    const gfx::Color other = gfx::Color::whiteColor();
    auto check = [&](const char* tab, ui::Button& button, const char* normal, const char* highlighted,
                     gfx::Color title) {
        SCOPED_TRACE(tab);
        for (auto [state, name] : {std::pair{ui::ControlState::Normal, normal},
                                   std::pair{ui::ControlState::Highlighted, highlighted}}) {
            auto shown = button.backgroundImageForState(state);
            auto asset = gfx::Image::named(name, ui::Screen::main().scale());
            ASSERT_NE(shown, nullptr) << name;
            ASSERT_TRUE(shown->isResizable());
            // Cap insets sit at half the asset's size minus one on each axis. For example, an
            // asset 40 points wide gives h = 19.
            double v = asset->size().height / 2 - 1, h = asset->size().width / 2 - 1;
            EXPECT_EQ(shown->capInsets(), (gfx::EdgeInsets{v, h, v, h}));
            // The stretchable image must carry the asset's pixels unchanged, compared over all
            // pixelWidth times pixelHeight pixels.
            EXPECT_TRUE(std::equal(shown->pixels(),
                                   shown->pixels() + shown->pixelWidth() * shown->pixelHeight(),
                                   asset->pixels()))
                << name;
        }
        EXPECT_EQ(button.titleColorForState(ui::ControlState::Normal), title);
        // currentTitleColor is checked as well, to catch a state other than Normal showing a
        // different colour.
        EXPECT_EQ(button.currentTitleColor(), title);
    };
    // The current tab uses its check image for both normal and highlighted, so pressing it changes
    // nothing.
    check("library", *main->libraryButton(), "tab_img_check_left", "tab_img_check_left", current);
    check("library", *main->recentButton(), "tab_img_uncheck_right", "tab_img_uncheck_right_press", other);
    testing_support::tap(*main->recentButton());
    check("recent", *main->libraryButton(), "tab_img_uncheck_left", "tab_img_uncheck_left_press", other);
    check("recent", *main->recentButton(), "tab_img_check_right", "tab_img_check_right", current);
    // The current tab is shown by its images and colours, not by the selected state.
    EXPECT_FALSE(main->libraryButton()->isSelected());
}

TEST_F(MainViewControllerTest, AMissingAssetGivesNoImageAndEachCallANewOne) {
    auto main = startMain();
    // A name with no asset gives no image.
    EXPECT_EQ(main->p_resizeImageWithName("tab_img_missing"), nullptr);
    // Each call makes a new image object, so two calls are never the same pointer.
    EXPECT_NE(main->p_resizeImageWithName("tab_img_check_left"),
              main->p_resizeImageWithName("tab_img_check_left"));
}

TEST_F(MainViewControllerTest, SettingsPushesANewScreenEachTimeAndAppearanceEmptiesTheBar) {
    auto main = startMain();
    auto bar = shell->navigationBar();
    // The bar's background is an empty, zero-sized image rather than none.
    auto empty = bar->backgroundImageForBarMetrics(ui::BarMetrics::Default);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->size(), (gfx::Size{0, 0}));

    std::shared_ptr<ui::ViewController> first;
    for (int i = 0; i < 2; ++i) {
        // The settings button's view is looked up from the bar again on each pass.
        auto settingsButton = bar->viewForBarButtonItem(*main->navigationItem()->rightBarButtonItem());
        ASSERT_NE(settingsButton, nullptr);
        testing_support::tap(*settingsButton);
        advance(1);
        auto top = std::dynamic_pointer_cast<SettingViewController>(shell->topViewController());
        ASSERT_NE(top, nullptr);
        // The second push must produce a different screen from the first.
        EXPECT_NE(top, first);
        first = top;
        shell->popViewControllerAnimated(false);
        advance(1);
    }
}

class UserGuideTest : public MainScreenFixture {
protected:
    // Scrolls the guide to its last page, where the start button is.
    static void showLastPage(UserGuideViewController& guide) {
        for (auto& view : guide.view()->subviews())
            if (auto pages = std::dynamic_pointer_cast<ui::ScrollView>(view))
                pages->setContentOffset(pages->maximumContentOffset());
    }
};

TEST_F(UserGuideTest, AFirstRunCoversTheBarUntilStartThenNeverAgain) {
    firstRun();
    auto main = startMain();
    auto guide = main->guideController();
    ASSERT_NE(guide, nullptr);
    // The guide's view is placed on top of the shell's view, covering the bar, instead of being a
    // child controller.
    EXPECT_EQ(shell->view()->subviews().back(), guide->view());
    EXPECT_EQ(guide->view()->frame(), ui::Screen::main().bounds());
    EXPECT_TRUE(ui::Application::sharedApplication().isStatusBarHidden());
    EXPECT_EQ(guide->parentViewController(), nullptr);

    auto start = guide->startButton();
    ASSERT_NE(start, nullptr);
    // 55 points at a 414-wide screen, scaled to 375 and halved, gives about 24.9.
    EXPECT_DOUBLE_EQ(start->layer().cornerRadius(), 375 * 55.0 / 414.0 * 0.5);
    showLastPage(*guide);
    testing_support::tap(*start);
    // Stored before the fade; the guide stays until it ends.
    EXPECT_TRUE(UserGuideViewController::isUserGuideShown());
    EXPECT_NE(main->guideController(), nullptr);
    // A small margin past the fade ensures its completion has run.
    advance(UserGuideViewController::fadeDuration + 0.05);
    EXPECT_EQ(main->guideController(), nullptr);
    EXPECT_EQ(guide->view()->superview(), nullptr);
    EXPECT_FALSE(ui::Application::sharedApplication().isStatusBarHidden());

    // A later start reads the stored flag and makes no guide.
    auto again = startMain();
    EXPECT_EQ(again->guideController(), nullptr);
}

TEST_F(UserGuideTest, TheStoredFlagDecidesAndAGuideWithoutCallbackStillGoes) {
    struct Case {
        std::optional<core::Value> stored;
        bool shown;
    };
    // A missing flag or a stored false shows the guide. Only a stored true hides it.
    for (const Case& c :
         std::vector<Case>{{std::nullopt, true}, {core::Value(false), true}, {core::Value(true), false}}) {
        // Clears the flag left by the previous case before storing this case's value.
        firstRun();
        if (c.stored)
            core::UserDefaults::standard().setObject(UserGuideViewController::shownKey, *c.stored);
        EXPECT_EQ(startMain()->guideController() != nullptr, c.shown);
    }

    firstRun();
    // A guide made directly, with no main screen and no dismiss callback set.
    auto guide = std::dynamic_pointer_cast<UserGuideViewController>(
        storyboard->instantiateViewControllerWithIdentifier("UserGuideViewController"));
    window()->addSubview(guide->view());
    showLastPage(*guide);
    testing_support::tap(*guide->startButton());
    EXPECT_TRUE(UserGuideViewController::isUserGuideShown());
    // It still removes its view after the fade, even without a callback.
    advance(1);
    EXPECT_EQ(guide->view()->superview(), nullptr);
}

TEST_F(UserGuideTest, TheCallbackHearsFalseAtTheStartAndTrueOnceTheViewIsGone) {
    auto guide = std::dynamic_pointer_cast<UserGuideViewController>(
        makeMainStoryboard()->instantiateViewControllerWithIdentifier("UserGuideViewController"));
    startShell();
    window()->addSubview(guide->view());
    // Each call records the value passed in and whether the view was still in the window at that
    // moment.
    std::vector<std::pair<bool, bool>> calls; // finished, view still in the window
    guide->setWillDismissBlock(
        [&](bool finished) { calls.emplace_back(finished, guide->view()->superview() != nullptr); });
    showLastPage(*guide);
    testing_support::tap(*guide->startButton());
    ASSERT_EQ(calls.size(), 1u);
    // The start tap reports false at once, while the view is still shown.
    EXPECT_EQ(calls[0], std::pair(false, true));
    // Fading, it takes no second tap.
    testing_support::tap(*guide->startButton());
    advance(1);
    ASSERT_EQ(calls.size(), 2u);
    // The fade's end reports true, after the view has already been removed.
    EXPECT_EQ(calls[1], std::pair(true, false));
}
