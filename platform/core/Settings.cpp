#include "platform/core/Settings.h"

#include "platform/core/Bundle.h"
#include "platform/core/FileManager.h"
#include "platform/core/Log.h"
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
    // The last file found missing or broken, said once however often it is read again.
    std::string reported;
};

Cache& cache() {
    static Cache c;
    return c;
}

} // namespace

std::optional<Value> Settings::value(std::string_view key) {
    Cache& c = cache();
    std::unique_lock lock(c.mutex);
    std::string path = Bundle::main().resourcePath() + "/Settings.plist";
    const char* problem = nullptr;
    if (!c.loaded || c.path != path) {
        auto values = PropertyList::readDictionary(path, settingsFileLimit);
        if (!values && c.reported != path) {
            problem = FileManager::fileExists(path) ? "does not read as a dictionary" : "is missing";
            c.reported = path;
        } else if (values && c.reported == path) {
            c.reported.clear(); // mended: should it break again, that is news
        }
        c.values = std::move(values).value_or(Value::Dictionary{});
        c.path = path;
        c.loaded = true;
    }
    std::optional<Value> found;
    if (auto it = c.values.find(key); it != c.values.end())
        found = it->second;
    lock.unlock();
    // Without its settings the app has no keys and no servers: every service stays off. Only the
    // file is named; nothing of what it holds is ever printed.
    if (problem)
        log("settings: %s %s; every service stays off", path, std::string(problem));
    return found;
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
