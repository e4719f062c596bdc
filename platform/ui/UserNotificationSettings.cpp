/*
 * Builds settings from the notification types and an optional category set.
 */
#include "platform/ui/UserNotificationSettings.h"

namespace ui {

UserNotificationSettings
UserNotificationSettings::settingsForTypes_categories(UserNotificationType types,
                                                      std::optional<std::set<std::string>> categories) {
    return {types, std::move(categories)};
}

} // namespace ui
