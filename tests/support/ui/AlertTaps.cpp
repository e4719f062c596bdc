/*
 * Finds an alert's action button by its normal-state title and taps it through the touch driver.
 */
#include "tests/support/ui/AlertTaps.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "tests/support/ui/TouchDriver.h"

namespace testing_support {

namespace {

// Depth-first search in pre-order, so the first matching button in view order wins, and an
// enclosing button comes before its descendants.
std::shared_ptr<ui::Button> findButton(const std::shared_ptr<ui::View>& view, std::string_view title) {
    if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
        if (button->titleForState(ui::ControlState::Normal) == title)
            return button;
    }
    for (auto& subview : view->subviews()) {
        if (auto found = findButton(subview, title))
            return found;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<ui::Button> alertButton(ui::AlertController& alert, std::string_view title) {
    // An alert whose view has not loaded answers none without its view being reached.
    if (!alert.isViewLoaded())
        return nullptr;
    return findButton(alert.view(), title);
}

bool tapAlertAction(ui::AlertController& alert, std::string_view title) {
    auto button = alertButton(alert, title);
    if (!button)
        return false;
    tap(*button);
    return true;
}

} // namespace testing_support
