#include "platform/core/UserDefaults.h"

#include "platform/core/FileManager.h"
#include "platform/core/Home.h"
#include "platform/core/Path.h"
#include "platform/core/PropertyList.h"

#include <cerrno>

namespace core {

namespace {

// A few flags; a larger file is not ours, and is set aside as a broken one is.
constexpr std::size_t fileLimit = std::size_t{1} << 20;

} // namespace

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults;
    return defaults;
}

void UserDefaults::ensureLoaded() {
    std::string folder = Path::appendingComponent(Home::directory(), "Library/Preferences");
    std::string path = Path::appendingComponent(folder, "defaults.plist");
    if (path == m_path)
        return;
    m_path = path;
    m_log.reset();
    // A broken file reads as empty defaults and is set aside, so the next change, which writes
    // the file afresh, does not destroy what may still be recovered from it.
    auto values = PropertyList::readDictionary(path, fileLimit);
    if (!values && FileManager::fileExists(path))
        m_log.setAside(path);
    m_values = values.value_or(Value::Dictionary{});
}

std::optional<Value> UserDefaults::objectForKey(std::string_view key) {
    ensureLoaded();
    auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

void UserDefaults::setObject(std::string_view key, Value value) {
    ensureLoaded();
    if (value.isNull())
        m_values.erase(std::string(key));
    else
        m_values.insert_or_assign(std::string(key), std::move(value));
    synchronize();
}

void UserDefaults::removeObject(std::string_view key) {
    setObject(key, Value());
}

bool UserDefaults::boolForKey(std::string_view key) {
    auto v = objectForKey(key);
    if (!v)
        return false;
    if (auto* s = v->asString())
        return *s == "YES" || *s == "yes" || *s == "true" || (!s->empty() && std::atoi(s->c_str()) != 0);
    return v->asBool().value_or(false);
}

std::int64_t UserDefaults::integerForKey(std::string_view key) {
    auto v = objectForKey(key);
    if (!v)
        return 0;
    if (auto* s = v->asString())
        return std::atoll(s->c_str());
    return v->asInteger().value_or(0);
}

bool UserDefaults::synchronize() {
    ensureLoaded();
    FileManager::createDirectories(Path::deletingLastComponent(m_path));
    bool written = PropertyList::writeFile(m_path, Value(m_values));
    return m_log.noteWrite(written, m_path, errno);
}

} // namespace core
