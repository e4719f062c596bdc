#include "platform/core/Home.h"

#include "platform/core/FileManager.h"
#include "platform/core/Path.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace core {

namespace {

std::mutex& homeMutex() {
    static std::mutex m;
    return m;
}

std::optional<std::string>& overridePath() {
    static std::optional<std::string> path;
    return path;
}

std::string defaultHome() {
    if (const char* env = std::getenv("STICKERS_HOME"); env && *env)
        return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return Path::appendingComponent(xdg, "stickers");
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (passwd* pw = getpwuid(getuid()))
            home = pw->pw_dir;
    }
    return Path::appendingComponent(Path::appendingComponent(home ? home : "/tmp", ".local/share"),
                                    "stickers");
}

std::string ensured(const std::string& path) {
    FileManager::createDirectories(path);
    return path;
}

} // namespace

std::string Home::directory() {
    std::lock_guard lock(homeMutex());
    if (!overridePath())
        overridePath() = defaultHome();
    return *overridePath();
}

void Home::setDirectory(std::string path) {
    std::lock_guard lock(homeMutex());
    overridePath() = std::move(path);
}

std::string Home::documentsDirectory() {
    return ensured(Path::appendingComponent(directory(), "Documents"));
}

std::string Home::libraryDirectory() {
    return ensured(Path::appendingComponent(directory(), "Library"));
}

} // namespace core
