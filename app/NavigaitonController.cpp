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
    if (auto recognizer = interactivePopGestureRecognizer())
        recognizer->setEnabled(false);
    NavigationController::pushViewController_animated(std::move(viewController), animated);
}

void NavigaitonController::navigationController_didShowViewController_animated(ui::NavigationController&,
                                                                               ui::ViewController&, bool) {
    if (auto recognizer = interactivePopGestureRecognizer())
        recognizer->setEnabled(true);
}
