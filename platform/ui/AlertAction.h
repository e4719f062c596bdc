#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

enum class AlertActionStyle { Default, Cancel, Destructive };

// One button of an alert: its title, its look and what runs when it is tapped. The handler runs
// once the alert has gone.
class AlertAction {
public:
    using Handler = std::function<void(AlertAction& action)>;

    static std::shared_ptr<AlertAction>
    actionWithTitle_style_handler(std::optional<std::string> title, AlertActionStyle style, Handler handler);

    AlertAction(std::optional<std::string> title, AlertActionStyle style, Handler handler);
    AlertAction(const AlertAction&) = delete;
    AlertAction& operator=(const AlertAction&) = delete;

    const std::optional<std::string>& title() const { return m_title; }
    AlertActionStyle style() const { return m_style; }

    // Runs the handler, if any.
    void perform();

private:
    std::optional<std::string> m_title;
    AlertActionStyle m_style;
    Handler m_handler;
};

} // namespace ui
