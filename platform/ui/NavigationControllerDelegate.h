#pragma once

namespace ui {

class NavigationController;
class ViewController;

// What a navigation controller tells its delegate about the screens it shows. Both have empty
// defaults: a delegate overrides what it wants to hear.
class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;

    // A screen is about to become the one shown (a push, a pop, or the first showing).
    virtual void navigationController_willShowViewController_animated(NavigationController&, ViewController&,
                                                                      bool /*animated*/) {}
    // The screen is now the one shown: its move has ended.
    virtual void navigationController_didShowViewController_animated(NavigationController&, ViewController&,
                                                                     bool /*animated*/) {}
};

} // namespace ui
