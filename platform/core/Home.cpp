/*
 * Works out the app's home folder once, keeps it behind one mutex, and checks whether files can be
 * made there. directory() fills the shared path from the environment on its first call unless
 * setDirectory came first, so later changes to the environment are not seen. reportIfUnwritable
 * records which folder failed, so its log line appears once per folder and isReportedUnwritable
 * can answer for the current folder. The Documents and Library getters create their folders on
 * every call.
 */
#include "platform/core/Home.h"

#include "platform/core/FileManager.h"
#include "platform/core/Log.h"
#include "platform/core/Path.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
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

// The home directory that reportIfUnwritable found unwritable, if any.
std::optional<std::string>& unwritablePath() {
    static std::optional<std::string> path;
    return path;
}

// Order of choice: STICKERS_HOME as given; then XDG_DATA_HOME, only when it is absolute; then HOME
// or the password entry; then /tmp. Each of the last three gets "stickers" under its data folder.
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

// The result of creating the folders is ignored, so the path comes back whether or not the folder
// could be made.
std::string ensured(const std::string& path) {
    FileManager::createDirectories(path);
    return path;
}

// Why no file can be made in the folder, or none when one can. Permissions alone would not
// tell (root passes them; a read-only mount does not), so a file is made: an unnamed one where
// the file system allows, so that nothing is left behind.
std::optional<std::string> whyUnwritable(const std::string& folder) {
    std::error_code ec;
    // This error is reported only when the folder then cannot be stat'ed; otherwise the probe
    // below says why.
    std::filesystem::create_directories(folder, ec);
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0)
        return ec ? ec.message() : std::strerror(errno);
    if (!S_ISDIR(st.st_mode))
        return "not a folder";
    int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        std::string probe = Path::appendingComponent(folder, ".write-check-XXXXXX");
        // mkostemp rewrites the XXXXXX inside probe's own buffer, so unlink removes the file that
        // was actually made.
        fd = mkostemp(probe.data(), O_CLOEXEC);
        if (fd >= 0)
            unlink(probe.c_str());
    }
    if (fd < 0)
        return std::strerror(errno);
    close(fd);
    return std::nullopt;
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

bool Home::reportIfUnwritable(std::string_view unkept) {
    // directory() takes homeMutex itself, so it is called before locking here, because the
    // non-recursive mutex would deadlock.
    std::string folder = directory();
    auto why = whyUnwritable(folder);
    bool fresh = false;
    {
        std::lock_guard lock(homeMutex());
        // A failure logs only when this folder is not already recorded. A success clears the
        // record, so a later failure of the same folder logs again.
        fresh = why && unwritablePath() != folder;
        if (why)
            unwritablePath() = folder;
        else
            unwritablePath().reset();
    }
    if (fresh)
        log("home: %s cannot be written (%s); %s will not be kept after the app ends", folder, *why,
            std::string(unkept));
    return !why;
}

bool Home::isReportedUnwritable() {
    std::string folder = directory();
    std::lock_guard lock(homeMutex());
    return unwritablePath() == folder;
}

std::string Home::documentsDirectory() {
    return ensured(Path::appendingComponent(directory(), "Documents"));
}

std::string Home::libraryDirectory() {
    return ensured(Path::appendingComponent(directory(), "Library"));
}

} // namespace core
