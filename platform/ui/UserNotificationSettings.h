#pragma once

#include "platform/ui/EnumFlags.h"

#include <optional>
#include <set>
#include <string>

namespace ui {

// What a user notification may do to get noticed.
enum class UserNotificationType : unsigned {
    None = 0,
    Badge = 1u << 0,
    Sound = 1u << 1,
    Alert = 1u << 2,
};

template <> struct EnableFlags<UserNotificationType> : std::true_type {};

// The kinds of user notifications an app asks to send, and its action categories by identifier
// (none: the app names no categories, which differs from naming an empty set).
class UserNotificationSettings {
public:
    static UserNotificationSettings
    settingsForTypes_categories(UserNotificationType types, std::optional<std::set<std::string>> categories);

    UserNotificationType types() const { return m_types; }
    const std::optional<std::set<std::string>>& categories() const { return m_categories; }

    bool operator==(const UserNotificationSettings&) const = default;

private:
    UserNotificationSettings(UserNotificationType types, std::optional<std::set<std::string>> categories)
        : m_types(types), m_categories(std::move(categories)) {}

    UserNotificationType m_types;
    std::optional<std::set<std::string>> m_categories;
};

} // namespace ui
