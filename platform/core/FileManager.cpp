#include "platform/core/FileManager.h"

#include "platform/core/Path.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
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

FileManager::FileRead FileManager::read(const std::string& path, std::size_t limit) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come; what is not a
    // regular file is refused right after.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {std::nullopt, ReadFailure::Missing};
    auto refuse = [fd](ReadFailure failure) {
        close(fd);
        return FileRead{std::nullopt, failure};
    };
    struct stat st;
    if (fstat(fd, &st) != 0)
        return refuse(ReadFailure::Unreadable);
    if (!S_ISREG(st.st_mode))
        return refuse(ReadFailure::NotAFile);
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > limit)
        return refuse(ReadFailure::OverLimit);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (true) {
        if (done == bytes.size()) {
            // Full as sized: read on only if the file has grown since fstat, never past the limit.
            std::uint8_t probe[4096];
            ssize_t n = ::read(fd, probe, sizeof probe);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return refuse(ReadFailure::Unreadable);
            if (n == 0)
                break;
            std::size_t grown = done + static_cast<std::size_t>(n);
            if (grown > limit)
                return refuse(ReadFailure::OverLimit);
            if (grown > bytes.capacity())
                bytes.reserve(std::min(limit, std::max(grown, bytes.capacity() * 2)));
            bytes.insert(bytes.end(), probe, probe + n);
            done = grown;
            continue;
        }
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return refuse(ReadFailure::Unreadable);
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    bytes.resize(done);
    return {Data(std::move(bytes)), ReadFailure::None};
}

namespace {

std::atomic<int> injectedWriteError{0};

bool isTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix)
        return false;
    for (char c : name.substr(prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Removes the temporaries an earlier writer of the same file left when it was killed before its
// rename. A live writer holds a lock on its temporary until the rename, so only files nobody
// holds are taken.
void removeAbandonedTemporaries(const std::string& folder, std::string_view prefix) {
    for (auto& name : FileManager::contentsOfDirectory(folder)) {
        if (!isTemporaryName(name, prefix))
            continue;
        std::string path = Path::appendingComponent(folder, name);
        int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlink(path.c_str());
        close(fd);
    }
}

int fsyncRetrying(int fd) {
    int rc;
    do
        rc = fsync(fd);
    while (rc != 0 && errno == EINTR);
    return rc;
}

// A new temporary, locked until its rename so that another writer's sweep leaves it alone. A
// sweep that took the file between its creation and the lock has removed it: then again.
int createLockedTemporary(const std::string& folder, std::string_view prefix, std::string& temporary) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        temporary = Path::appendingComponent(folder, std::string(prefix) + "XXXXXX");
        int fd = mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        int locked;
        do
            locked = flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        struct stat held, named;
        if (locked != 0 || (fstat(fd, &held) == 0 && stat(temporary.c_str(), &named) == 0 &&
                            held.st_dev == named.st_dev && held.st_ino == named.st_ino))
            return fd; // a file system without locks is written unguarded
        close(fd);
    }
    return -1;
}

} // namespace

std::size_t FileManager::writeAll(int fd, const void* bytes, std::size_t length) {
    if (int error = injectedWriteError.load()) {
        errno = error;
        return 0;
    }
    auto* p = static_cast<const char*>(bytes);
    std::size_t done = 0;
    while (done < length) {
        ssize_t n = write(fd, p + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void FileManager::setInjectedWriteErrorForTesting(int error) {
    injectedWriteError.store(error);
}

bool FileManager::writeAtomically(const std::string& path, const void* bytes, std::size_t length) {
    std::string folder = Path::deletingLastComponent(path);
    if (folder.empty())
        folder.push_back('.');
    std::string prefix = ".";
    prefix += Path::lastComponent(path);
    prefix += '.';
    removeAbandonedTemporaries(folder, prefix);
    std::string temporary;
    int fd = createLockedTemporary(folder, prefix, temporary);
    if (fd < 0)
        return false;
    // mkstemp makes the file private; give it the usual permissions of a document. The data
    // reaches the disk before the rename, so a power cut leaves the old file or the new one.
    bool ok = writeAll(fd, bytes, length) == length && fchmod(fd, 0644) == 0 && fsyncRetrying(fd) == 0;
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) {
        close(fd);
        // The rename itself is durable once the folder is.
        int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            fsyncRetrying(dir);
            close(dir);
        }
        return true;
    }
    // Whoever reads errno wants the failure's reason, not the clean-up's.
    int error = errno;
    unlink(temporary.c_str());
    close(fd);
    errno = error;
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

std::optional<std::string> FileManager::setAside(const std::string& path) {
    std::filesystem::path original(path);
    std::string stem = (original.parent_path() / original.stem()).string() + ".broken";
    std::string extension = original.extension().string();
    std::string target = stem + extension;
    for (int n = 2; fileExists(target); ++n)
        target = stem + "-" + std::to_string(n) + extension;
    if (std::rename(path.c_str(), target.c_str()) != 0)
        return std::nullopt;
    return target;
}

} // namespace core
