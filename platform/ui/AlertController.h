#pragma once

#include "platform/ui/AlertAction.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

class Button;
class Control;

enum class AlertControllerStyle { ActionSheet, Alert };

// A screen that puts a question to the user: a title, a message and one button per action.
// It is presented from another screen and stays over it (over full screen, fading in and out).
// In the alert style a box in the middle of the dimmed window holds the texts and the buttons
// one under the other; as an action sheet the box sits at the bottom and a cancel action gets
// a box of its own beneath it. The cancel action's button comes last in either style.
//
// A tap on a button dismisses the alert and, once it has gone, runs that action's handler. From
// the tap on, the alert takes no further taps, so an action runs at most once per showing.
class AlertController : public ViewController {
public:
    static std::shared_ptr<AlertController> alertControllerWithTitle_message_preferredStyle(
        std::optional<std::string> title, std::optional<std::string> message, AlertControllerStyle style);

    AlertController(std::optional<std::string> title, std::optional<std::string> message,
                    AlertControllerStyle style);

    const std::optional<std::string>& message() const { return m_message; }
    void setMessage(std::optional<std::string> message) { m_message = std::move(message); }
    AlertControllerStyle preferredStyle() const { return m_preferredStyle; }

    // Actions added after the view has loaded are not shown.
    void addAction(std::shared_ptr<AlertAction> action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return m_actions; }

    // Escape is a tap on the cancel action's button; an alert without one stays, and nothing
    // beneath it takes Escape either.
    bool accessibilityPerformEscape() override;

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    void onActionButtonClicked(Control& sender);
    // The actions in the order their buttons show.
    std::vector<std::shared_ptr<AlertAction>> orderedActions() const;

    std::optional<std::string> m_message;
    AlertControllerStyle m_preferredStyle;
    std::vector<std::shared_ptr<AlertAction>> m_actions;
    std::vector<std::pair<std::shared_ptr<Button>, std::shared_ptr<AlertAction>>> m_buttons;
    bool m_actionChosen = false;
};

} // namespace ui
