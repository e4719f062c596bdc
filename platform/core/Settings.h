#pragma once

#include "platform/core/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace core {

// The app's settings: application keys, identifiers and service addresses, kept in the main
// bundle's Settings.plist (a dictionary) rather than in code. Values are secrets or close to
// it: read them, never log them.
class Settings {
public:
    static std::optional<std::string> string(std::string_view key);
    static std::optional<Value> value(std::string_view key);
    // Forgets what was read, so the next lookup reads the bundle again (the bundle may change).
    static void reload();
};

} // namespace core
