#include "app/FeedBackViewController.h"

#include "platform/services/feedback/MessagesViewController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "support/OrrinAppSupport.h"

FeedBackViewController::FeedBackViewController() = default;

FeedBackViewController::~FeedBackViewController() = default;

void FeedBackViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    if (auto conversation = OrrinAppSupport::getFeedbackViewController_withTitle(false, "意见反馈")) {
        addChildViewController(conversation);
        conversation->view()->setFrame(view()->bounds());
        view()->addSubview(conversation->view());
        // The navigation bar lies over the conversation's top (it leaves only the status bar
        // free): as the phone does for a scroll view under a bar, the table is inset by the bar's
        // height, so its first rows start below the bar and are never hidden behind it.
        if (auto messages = std::dynamic_pointer_cast<feedback::MessagesViewController>(conversation)) {
            const auto& table = messages->tableView();
            table->setContentInset({ui::NavigationBar::height, 0, 0, 0});
            table->setContentOffset({0, -ui::NavigationBar::height});
        }
    }
}

void FeedBackViewController::onBackButtonClicked(ui::BarButtonItem&) {
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
