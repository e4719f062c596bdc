/*
 * Reads sticker files under a size limit and logs each refused or undecodable file once per run.
 * read and noteUndecodable share the firstMention set, so a path already named by either one is
 * not named again by the other.
 */
#include "app/StickerFile.h"

#include "platform/core/FileManager.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"

#include <mutex>
#include <set>

namespace {

// Whether the file has not been named yet (and is now).
bool firstMention(std::string_view path) {
    // The function-local statics sit behind a mutex, so concurrent callers share one set. The set
    // keeps every path it has named for the rest of the run.
    static std::mutex mutex;
    static std::set<std::string, std::less<>> named;
    std::lock_guard lock(mutex);
    if (named.find(path) != named.end())
        return false;
    named.emplace(path);
    return true;
}

} // namespace

std::size_t StickerFile::sizeLimit() {
    auto setting = core::Settings::value("StickerFileLimit");
    auto bytes = setting ? setting->asInteger() : std::nullopt;
    // An absent, non-integer, zero or negative setting falls back to defaultSizeLimit, which is 16
    // << 20 = 16,777,216 bytes.
    if (!bytes || *bytes <= 0)
        return defaultSizeLimit;
    return static_cast<std::size_t>(*bytes);
}

std::optional<core::Data> StickerFile::read(const std::string& path) {
    using Failure = core::FileManager::ReadFailure;
    std::size_t limit = sizeLimit();
    auto result = core::FileManager::read(path, limit);
    // A success, or a refusal that was already logged, leaves here without a log line.
    if (result.failure == Failure::None || !firstMention(path))
        return std::move(result.data);
    switch (result.failure) {
    case Failure::None:
        break;
    case Failure::Missing:
        core::log("stickers: %s cannot be opened; left out", path);
        break;
    case Failure::NotAFile:
        core::log("stickers: %s is not a regular file; left out", path);
        break;
    case Failure::OverLimit:
        core::log("stickers: %s is larger than the sticker limit of %zu bytes; left out", path, limit);
        break;
    case Failure::Unreadable:
        core::log("stickers: %s cannot be read; left out", path);
        break;
    }
    return std::nullopt;
}

void StickerFile::noteUndecodable(std::string_view path, bool isGif) {
    // An empty path is neither logged nor recorded.
    if (path.empty() || !firstMention(path))
        return;
    core::log(isGif ? "stickers: %s does not decode as a GIF; left out"
                    : "stickers: %s does not decode as an image; left out",
              std::string(path));
}
