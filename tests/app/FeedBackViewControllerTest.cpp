/*
 * Checks the feedback host screen pushed over settings. Each host, once pushed and given a second
 * to appear, embeds one new conversation child that fills its view and shows the message posted to
 * the shared feedback client. Its back button pops back to settings. The loop runs twice to show
 * that a second host does not reuse the first host's child.
 */
#include "app/FeedBackViewController.h"

#include "support/FeedbackFromUmengViewController.h"
#include "tests/app/SettingsScreensFixture.h"
#include "tests/fixtures/ui/TouchDriver.h"

#include <gtest/gtest.h>

using FeedBackViewControllerTest = SettingsScreensFixture;

TEST_F(FeedBackViewControllerTest, EachHostEmbedsANewConversationFillingItsView) {
    // One message is posted before either host exists, so every conversation must show exactly
    // that row.
    feedback::FeedbackClient::shared().post({{"content", "表情太少了"}});
    std::shared_ptr<FeedbackFromUmengViewController> earlier;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto host = std::dynamic_pointer_cast<FeedBackViewController>(
            storyboard->instantiateViewControllerWithIdentifier("FeedBackViewController"));
        ASSERT_NE(host, nullptr);
        EXPECT_TRUE(host->childViewControllers().empty()); // made when its view loads
        shell->pushViewController_animated(host, true);
        advance(1);

        ASSERT_EQ(host->childViewControllers().size(), 1u);
        auto conversation =
            std::dynamic_pointer_cast<FeedbackFromUmengViewController>(host->childViewControllers()[0]);
        ASSERT_NE(conversation, nullptr);
        // Each pass compares its child with the previous pass's, so a shared child would fail on
        // the second pass.
        EXPECT_NE(conversation, earlier);
        earlier = conversation;
        EXPECT_EQ(conversation->title(), "意见反馈");
        EXPECT_FALSE(conversation->isStatusBarHidden());
        EXPECT_EQ(conversation->view()->superview(), host->view());
        EXPECT_EQ(conversation->view()->frame(), host->view()->bounds());
        EXPECT_EQ(conversation->appearanceState(), ui::AppearanceState::Appeared);
        // It shows the client's conversation.
        EXPECT_EQ(conversation->tableView()->numberOfRowsInSection(0), 1u);
        EXPECT_EQ(conversation->textForRow(0), "表情太少了");

        auto back = backButtonOf(*host);
        ASSERT_NE(back, nullptr);
        testing_support::tap(*back);
        EXPECT_TRUE(shell->isTransitioning());
        advance(1);
        EXPECT_EQ(shell->topViewController(), settings);
    }
}
