/*
 * Stores Outbox entries on disk. directory checks the app name and makes Home/Outbox/<app>.
 * addEntry claims a fresh entry folder named from the current UTC second and a counter. It writes
 * message.plist and then any content bytes, with an extension chosen from their signature. If any
 * write fails, the folder is removed.
 */
#include "platform/services/chatpeer/Outbox.h"

#include "platform/core/FileManager.h"
#include "platform/core/Home.h"
#include "platform/core/Path.h"
#include "platform/core/PropertyList.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>

namespace chatpeer {

namespace {

// Gives up after this many taken names in one second (far more than a person sends).
constexpr int maxAttempts = 1000;

// Data shorter than a signature fails every comparison and gets "bin", as empty data does.
std::string extensionFor(const core::Data& bytes) {
    std::string_view head = bytes.view().substr(0, 8);
    if (head.substr(0, 6) == "GIF87a" || head.substr(0, 6) == "GIF89a")
        return "gif";
    if (head == std::string_view("\x89PNG\r\n\x1a\n", 8))
        return "png";
    if (head.substr(0, 3) == "\xff\xd8\xff")
        return "jpg";
    return "bin";
}

// Stamps the current UTC time to the second as year, month, day, "T", hour, minute, second, "Z".
// If formatting fails, it falls back to "entry".
std::string timeStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    if (std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc) == 0)
        return "entry";
    return text;
}

// A new folder under the parent: "<stamp>-1", "<stamp>-2", ... whichever is free first.
std::optional<std::string> createEntryFolder(const std::string& parent) {
    std::string stamp = timeStamp();
    // mkdir either creates the folder or fails, so two entries in the same second never share a
    // folder. The first takes stamp-1. The second gets EEXIST there and takes stamp-2.
    for (int n = 1; n <= maxAttempts; ++n) {
        std::string path = core::Path::appendingComponent(parent, stamp + "-" + std::to_string(n));
        if (::mkdir(path.c_str(), 0755) == 0)
            return path;
        // Any error other than a taken name gives up at once.
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> Outbox::directory(std::string_view app) {
    // A name that is not a single plain component is rejected, so the folder cannot lie outside
    // Outbox.
    if (!core::Path::isPlainComponent(app))
        return std::nullopt;
    std::string path = core::Path::appendingComponent(
        core::Path::appendingComponent(core::Home::directory(), "Outbox"), app);
    // Creates Outbox and the app folder if they are absent.
    if (!core::FileManager::createDirectories(path))
        return std::nullopt;
    return path;
}

std::optional<std::string> Outbox::addEntry(std::string_view app, const core::Value::Dictionary& description,
                                            const std::optional<core::Data>& content) {
    auto parent = directory(app);
    if (!parent)
        return std::nullopt;
    auto folder = createEntryFolder(*parent);
    if (!folder)
        return std::nullopt;
    bool written = core::PropertyList::writeFile(core::Path::appendingComponent(*folder, "message.plist"),
                                                 core::Value(description));
    // Content is written only after message.plist succeeded.
    if (written && content)
        written = core::FileManager::writeAtomically(
            core::Path::appendingComponent(*folder, "content." + extensionFor(*content)), *content);
    // Removing the folder leaves no half-written entry behind.
    if (!written) {
        core::FileManager::removeItem(*folder);
        return std::nullopt;
    }
    return folder;
}

} // namespace chatpeer
