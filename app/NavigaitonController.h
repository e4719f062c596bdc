#pragma once

#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationControllerDelegate.h"

#include <memory>

// The app's navigation controller, the root of the window. It keeps the back swipe from starting
// while a pushed screen is still sliding in: the swipe's recogniser is switched off at the start
// of every push, before the push itself, and on again each time a screen has been shown (after a
// push, a pop, or the root's first showing); a push that is refused leaves it as it was. It is its own
// navigation delegate and the delegate of its back-swipe recogniser; as the latter it answers none of the
// recogniser's questions, so the platform's defaults decide whether a swipe begins.
class NavigaitonController : public ui::NavigationController,
                             public ui::GestureRecognizerDelegate,
                             public ui::NavigationControllerDelegate {
public:
    using NavigationController::NavigationController;

    void viewDidLoad() override;
    void pushViewController_animated(std::shared_ptr<ui::ViewController> viewController,
                                     bool animated) override;
    void navigationController_didShowViewController_animated(ui::NavigationController& navigationController,
                                                             ui::ViewController& viewController,
                                                             bool animated) override;
};
