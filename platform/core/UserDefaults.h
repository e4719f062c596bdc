#pragma once

#include "platform/core/StoreLog.h"
#include "platform/core/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace core {

// The standard user defaults: a dictionary kept as a property list in the home directory's
// Library/Preferences. Every change is written through, so a flag set just before the process
// ends is not lost; when the file cannot be written (a full disk), the values in memory stay
// as set and the next change writes them all. If the home directory changes (tests), the next
// access reads the new one.
class UserDefaults {
public:
    static UserDefaults& standard();

    std::optional<Value> objectForKey(std::string_view key);
    // A null value removes the key.
    void setObject(std::string_view key, Value value);
    void removeObject(std::string_view key);

    bool boolForKey(std::string_view key);
    std::int64_t integerForKey(std::string_view key);
    void setBool(std::string_view key, bool value) { setObject(key, Value(value)); }
    void setInteger(std::string_view key, std::int64_t value) { setObject(key, Value(value)); }

    bool synchronize();

private:
    UserDefaults() = default;
    void ensureLoaded();

    std::string m_path;
    Value::Dictionary m_values;
    StoreLog m_log{"user defaults", "the settings are kept in memory and written at the next change"};
};

} // namespace core
