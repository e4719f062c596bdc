#include "app/FeedBackViewController.h"

#include "app/NavigationBarContent.h"
#include "platform/services/feedback/MessagesViewController.h"
#include "platform/ui/Button.h"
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
    m_barContent = NavigationBarContent::make(title().value_or(""));
    m_barContent->backButton()->addTarget(
        std::static_pointer_cast<FeedBackViewController>(shared_from_this()),
        &FeedBackViewController::onBackButtonClicked, ui::ControlEvents::TouchUpInside);
}

void FeedBackViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (m_barContent)
        m_barContent->attachToBarOf(*this);
}

void FeedBackViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    if (m_barContent)
        m_barContent->detach();
}

void FeedBackViewController::onBackButtonClicked(ui::Control&) {
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
