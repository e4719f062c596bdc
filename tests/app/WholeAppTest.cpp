/*
 * Runs one user's whole path through the launched app on the virtual clock. The path is: the
 * first-run guide, a pack and a sticker, copying it and seeing it in the recent tab, sharing it to
 * WeChat and coming back, and opening feedback from settings. It then quits and relaunches to
 * check that the guide stays gone and the recent list survives. Each step advances the clock so
 * animations and timers finish before the next assertion.
 */
#include "platform/services/wechat/Peer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "tests/app/WholeAppFixture.h"

#include <gtest/gtest.h>

class WholeAppTest : public WholeAppFixture {
protected:
    // Looks up the view the navigation bar made for the screen's left or right bar button item, or
    // returns null when that item is not set.
    std::shared_ptr<ui::View> barButton(ui::ViewController& screen, bool right) {
        auto item = right ? screen.navigationItem()->rightBarButtonItem()
                          : screen.navigationItem()->leftBarButtonItem();
        return item ? shell->navigationBar()->viewForBarButtonItem(*item) : nullptr;
    }
};

TEST_F(WholeAppTest, AUserGoesThroughTheGuideSharesAStickerAndFindsItAgainNextTime) {
    launch();
    // First launch: the guide over everything.
    auto guide = main->guideController();
    ASSERT_NE(guide, nullptr);
    // The guide's view is the topmost subview of the root view, so it covers the main screen.
    EXPECT_EQ(appWindow()->rootViewController()->view()->subviews().back(), guide->view());
    EXPECT_TRUE(application().isStatusBarHidden());
    // Three right-to-left drags page through the guide to the page holding its start button.
    for (int page = 0; page < 3; ++page) {
        drag({320, 300}, {40, 300});
        advance(1);
    }
    tapOn(*guide->startButton());
    advance(1);
    EXPECT_EQ(main->guideController(), nullptr);
    EXPECT_FALSE(application().isStatusBarHidden());
    auto library = main->libraryController();
    ASSERT_NE(library, nullptr);
    // The library screen is embedded in the main screen's container view rather than pushed.
    EXPECT_EQ(library->view()->superview(), main->containerView());

    // A pack opens its screen; a sticker opens the share panel.
    auto packs = gridOf(*library);
    ASSERT_GT(packs->numberOfItemsInSection(0), 0u);
    tapOn(*packs->cellForItemAtIndexPath({0, 0}));
    advance(1);
    auto pack = std::dynamic_pointer_cast<ExpressionPreviewController>(shell->topViewController());
    ASSERT_NE(pack, nullptr);
    auto stickers = gridOf(*pack);
    // The second sticker in the pack's first section is tapped, and the share panel must be the
    // only one in the window.
    tapOn(*stickers->cellForItemAtIndexPath({0, 1}));
    advance(0.6);
    ASSERT_EQ(panelsInWindow().size(), 1u);

    // Copy: the pasteboard holds the sticker and the toast says so.
    for (auto& button : panelsInWindow()[0]->shareButtons())
        if (button->type() == ShareTypeCopy)
            tapOn(*button);
    advance(0.5);
    EXPECT_TRUE(ui::Pasteboard::generalPasteboard().dataForPasteboardType(ui::kUTTypeGIF).has_value());
    EXPECT_EQ(toastsInWindow().size(), 1u);
    // Once the toast's time has passed, the recent list holds exactly one entry, the copied
    // sticker, kept for the relaunch check.
    advance(3);
    auto recentList = ExpressionDataManager::sharedInstance()->recentExps();
    ASSERT_EQ(recentList->size(), 1u);
    const std::string copied = recentList->front();

    // Back on the main screen, the recent tab shows it first.
    tapOn(*barButton(*pack, false));
    advance(1);
    EXPECT_EQ(shell->topViewController(), main);
    tapOn(*main->recentButton());
    auto recent = main->recentController();
    ASSERT_NE(recent, nullptr);
    auto recentGrid = gridOf(*recent);
    ASSERT_EQ(recentGrid->numberOfItemsInSection(0), 1u);

    // WeChat takes it from the recent tab; the app comes back through the reply URL.
    tapOn(*recentGrid->cellForItemAtIndexPath({0, 0}));
    advance(0.6);
    ASSERT_EQ(panelsInWindow().size(), 1u);
    for (auto& button : panelsInWindow()[0]->shareButtons())
        if (button->type() == ShareTypeWeixinSession)
            tapOn(*button);
    advance(0.1);
    // One message went to WeChat and the app is in the background; after the peer's return delay
    // plus a second it is active again and the panel has closed.
    ASSERT_EQ(wechat::Peer::outbox().size(), 1u);
    EXPECT_EQ(application().applicationState(), ui::ApplicationState::Background);
    advance(wechat::Peer::returnDelay + 1);
    EXPECT_EQ(application().applicationState(), ui::ApplicationState::Active);
    EXPECT_TRUE(panelsInWindow().empty());

    // Settings opens the feedback conversation.
    tapOn(*barButton(*main, true));
    advance(1);
    auto settings = std::dynamic_pointer_cast<SettingViewController>(shell->topViewController());
    ASSERT_NE(settings, nullptr);
    // The first row of the settings table's second section opens the feedback screen.
    tapOn(*settings->tableView()->cellForRowAtIndexPath({1, 0}));
    advance(1);
    EXPECT_NE(std::dynamic_pointer_cast<FeedBackViewController>(shell->topViewController()), nullptr);

    // The next launch: no guide, the same recent list.
    quit();
    launch();
    EXPECT_EQ(main->guideController(), nullptr);
    EXPECT_FALSE(application().isStatusBarHidden());
    ASSERT_EQ(ExpressionDataManager::sharedInstance()->recentExps()->size(), 1u);
    EXPECT_EQ(ExpressionDataManager::sharedInstance()->recentExps()->front(), copied);
    tapOn(*main->recentButton());
    EXPECT_EQ(gridOf(*main->recentController())->numberOfItemsInSection(0), 1u);
}
