#pragma once

#include "platform/core/Data.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace core {

// File-system access with quiet failures: a missing or unreadable file or folder gives an empty
// answer, never an exception.
class FileManager {
public:
    // What a reader takes whole when it knows no better: far above any file the system reads,
    // far below what would hurt. Readers that know what they read pass a limit of their own.
    static constexpr std::size_t defaultReadLimit = std::size_t{64} << 20;

    // Why a read gave nothing.
    enum class ReadFailure {
        None,
        Missing,    // no such file, or it could not be opened
        NotAFile,   // a folder, FIFO, device or socket
        OverLimit,  // larger than the reader's limit
        Unreadable, // a read error part-way
    };
    struct FileRead {
        std::optional<Data> data;
        ReadFailure failure = ReadFailure::None;
    };

    // Names (not paths) of every entry of the folder, in no particular order; empty on error.
    static std::vector<std::string> contentsOfDirectory(const std::string& path);
    static bool fileExists(const std::string& path);
    static bool isDirectory(const std::string& path);
    // The whole file when it is a regular file of at most limit bytes. The size is checked before
    // anything is read, and no more than the limit is ever held, even if the file grows meanwhile.
    static std::optional<Data> readFile(const std::string& path, std::size_t limit = defaultReadLimit) {
        return read(path, limit).data;
    }
    // The same, saying why there is nothing.
    static FileRead read(const std::string& path, std::size_t limit);
    // Writes to a temporary file in the same folder, then renames it over the target, so a
    // failed write leaves the old file whole. The folder must exist. On failure errno says why.
    static bool writeAtomically(const std::string& path, const void* bytes, std::size_t length);
    static bool writeAtomically(const std::string& path, const Data& data) {
        return writeAtomically(path, data.bytes(), data.size());
    }
    // Writes all the bytes to the open file unless an error stops it, and answers how many went;
    // when short, errno says why.
    static std::size_t writeAll(int fd, const void* bytes, std::size_t length);
    static bool createDirectories(const std::string& path);
    static bool removeItem(const std::string& path);
    // Keeps an unreadable store under a name of its own beside it (name.broken.ext, then
    // name.broken-2.ext, ...), so that starting afresh loses nothing; answers the new path, or
    // none when the file could not be moved.
    static std::optional<std::string> setAside(const std::string& path);

    // Tests only: while not 0, every write through writeAll and writeAtomically fails with this
    // error (ENOSPC: a full disk where no small file system can be mounted). Thread-safe.
    static void setInjectedWriteErrorForTesting(int error);
};

} // namespace core
