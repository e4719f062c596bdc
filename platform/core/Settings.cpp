#include "platform/core/Settings.h"

#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"

#include <mutex>

namespace core {

namespace {

// A few dozen keys.
constexpr std::size_t settingsFileLimit = std::size_t{1} << 20;

struct Cache {
    std::mutex mutex;
    std::string path;
    bool loaded = false;
    Value::Dictionary values;
};

Cache& cache() {
    static Cache c;
    return c;
}

} // namespace

std::optional<Value> Settings::value(std::string_view key) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    std::string path = Bundle::main().resourcePath() + "/Settings.plist";
    if (!c.loaded || c.path != path) {
        c.values = PropertyList::readDictionary(path, settingsFileLimit).value_or(Value::Dictionary{});
        c.path = path;
        c.loaded = true;
    }
    auto it = c.values.find(key);
    if (it == c.values.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::string> Settings::string(std::string_view key) {
    auto v = value(key);
    if (!v || !v->isString())
        return std::nullopt;
    return *v->asString();
}

std::optional<bool> Settings::boolean(std::string_view key) {
    auto v = value(key);
    if (!v || v->type() != Value::Type::Bool)
        return std::nullopt;
    return v->asBool();
}

void Settings::reload() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.loaded = false;
}

} // namespace core
