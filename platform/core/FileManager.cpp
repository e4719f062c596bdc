#include "platform/core/FileManager.h"

#include "platform/core/Path.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

std::vector<std::string> FileManager::contentsOfDirectory(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return names;
    while (dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    closedir(dir);
    return names;
}

bool FileManager::fileExists(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

bool FileManager::isDirectory(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<Data> FileManager::readFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (true) {
        if (done == bytes.size()) {
            // Full as sized: read on only if the file has grown since fstat.
            std::uint8_t probe[4096];
            ssize_t n = read(fd, probe, sizeof probe);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n < 0) {
                    close(fd);
                    return std::nullopt;
                }
                break;
            }
            bytes.insert(bytes.end(), probe, probe + n);
            done = bytes.size();
            continue;
        }
        ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    bytes.resize(done);
    return Data(std::move(bytes));
}

bool FileManager::writeAtomically(const std::string& path, const void* bytes, std::size_t length) {
    std::string folder = Path::deletingLastComponent(path);
    std::string pattern =
        Path::appendingComponent(folder.empty() ? "." : folder, "." + Path::lastComponent(path) + ".XXXXXX");
    int fd = mkstemp(pattern.data());
    if (fd < 0)
        return false;
    auto* p = static_cast<const char*>(bytes);
    std::size_t left = length;
    bool ok = true;
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // mkstemp makes the file private; give it the usual permissions of a document.
    ok = ok && fchmod(fd, 0644) == 0;
    ok = close(fd) == 0 && ok;
    // Renaming over the target replaces it in one step; ext4 flushes the data of a file that
    // replaces another by rename before the rename itself.
    if (ok && std::rename(pattern.c_str(), path.c_str()) == 0)
        return true;
    unlink(pattern.c_str());
    return false;
}

bool FileManager::createDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return isDirectory(path);
}

bool FileManager::removeItem(const std::string& path) {
    std::error_code ec;
    return std::filesystem::remove_all(path, ec) > 0 && !ec;
}

} // namespace core
