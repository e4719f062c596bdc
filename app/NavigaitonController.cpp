#include "app/NavigaitonController.h"

#include "platform/ui/GestureRecognizer.h"

void NavigaitonController::viewDidLoad() {
    NavigationController::viewDidLoad();
    if (auto recognizer = interactivePopGestureRecognizer()) {
        auto self = std::static_pointer_cast<NavigaitonController>(shared_from_this());
        recognizer->setDelegate(self);
        setDelegate(self);
    }
}

void NavigaitonController::pushViewController_animated(std::shared_ptr<ui::ViewController> viewController,
                                                       bool animated) {
    auto recognizer = interactivePopGestureRecognizer();
    bool wasEnabled = recognizer && recognizer->isEnabled();
    if (recognizer)
        recognizer->setEnabled(false);
    std::size_t before = viewControllers().size();
    NavigationController::pushViewController_animated(std::move(viewController), animated);
    // A refused push (the screen is on the stack already) shows nothing, so no did-show report
    // would switch the swipe back on: it goes back to what it was.
    if (recognizer && viewControllers().size() == before)
        recognizer->setEnabled(wasEnabled);
}

void NavigaitonController::navigationController_didShowViewController_animated(ui::NavigationController&,
                                                                               ui::ViewController&, bool) {
    if (auto recognizer = interactivePopGestureRecognizer())
        recognizer->setEnabled(true);
}
