/*
 * Builds alert actions, which are shared and cannot be copied, and runs an action's handler when
 * asked.
 */
#include "platform/ui/AlertAction.h"

namespace ui {

std::shared_ptr<AlertAction> AlertAction::actionWithTitle_style_handler(std::optional<std::string> title,
                                                                        AlertActionStyle style,
                                                                        Handler handler) {
    return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
}

AlertAction::AlertAction(std::optional<std::string> title, AlertActionStyle style, Handler handler)
    : m_title(std::move(title)), m_style(style), m_handler(std::move(handler)) {}

void AlertAction::perform() {
    // A null handler makes perform do nothing. The handler receives the action itself, so it can
    // read that action's title and style.
    if (m_handler)
        m_handler(*this);
}

} // namespace ui
