#pragma once

#include <memory>
#include <string_view>

namespace ui {
class AlertController;
class Button;
} // namespace ui

namespace testing_support {

// The button an alert shows for the action with that title; none when it has none (or its view
// has not loaded).
std::shared_ptr<ui::Button> alertButton(ui::AlertController& alert, std::string_view title);

// Taps that button through the alert's window, as a finger would. Answers false when there is
// no such button. The handler runs once the alert has gone: advance the clock past its fade.
bool tapAlertAction(ui::AlertController& alert, std::string_view title);

} // namespace testing_support
