#include "app/FeedBackViewController.h"

#include "app/NavigationBarContent.h"
#include "platform/ui/Button.h"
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
