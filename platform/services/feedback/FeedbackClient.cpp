/*
 * Keeps the conversation in memory and in conversation.plist, read lazily on first use and kept
 * sorted oldest first by created_at. Every user post goes through addUserEntry, which stamps the
 * entry, inserts it in order, saves the whole array and then asks for a synchronisation. Pictures
 * and voice files live in their own folders under random 32-character hex identifiers. Any
 * identifier used to build a path is checked by isIdentifier first, since the server can supply
 * them too. The main-thread state is lazily filled and can be cleared for tests.
 */
#include "platform/services/feedback/FeedbackClient.h"

#include "platform/core/FileManager.h"
#include "platform/core/Home.h"
#include "platform/core/Log.h"
#include "platform/core/Path.h"
#include "platform/core/PropertyList.h"
#include "platform/core/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

namespace feedback {

using core::Value;

namespace {

// Entries without a numeric created_at count as time 0 and so sort before all stamped entries.
double createdAt(const Value& entry) {
    auto* value = entry.find("created_at");
    return value ? value->asReal().value_or(0) : 0;
}

} // namespace

FeedbackClient& FeedbackClient::shared() {
    // The run loop outlives the client, so a synchronisation finishing at exit still has a loop.
    core::RunLoop::main();
    static FeedbackClient client;
    return client;
}

FeedbackClient::FeedbackClient() = default;

FeedbackClient::~FeedbackClient() = default;

void FeedbackClient::setAppKey(const std::string& appKey) {
    m_appKey = appKey;
    synchronize();
}

// Only ASCII letters, digits, '-' and '_' pass, with 1 to 64 characters, so no identifier can
// carry a path separator or "..".
bool FeedbackClient::isIdentifier(std::string_view identifier) {
    if (identifier.empty() || identifier.size() > 64)
        return false;
    return std::all_of(identifier.begin(), identifier.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

// Eight random words each give their low 16 bits as four hex digits, lowest nibble first, making
// 32 characters that isIdentifier accepts.
std::string FeedbackClient::newIdentifier() {
    static const char* hex = "0123456789abcdef";
    std::random_device random;
    std::string id;
    for (int i = 0; i < 8; ++i) {
        auto word = random();
        for (int j = 0; j < 4; ++j, word >>= 4)
            id += hex[word & 0xf];
    }
    return id;
}

std::int64_t FeedbackClient::nowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The folder is resolved and created once, then cached until resetForTesting clears it.
const std::string& FeedbackClient::folder() {
    if (m_folder.empty()) {
        m_folder = core::Path::appendingComponent(core::Home::libraryDirectory(), "Feedback");
        core::FileManager::createDirectories(m_folder);
    }
    return m_folder;
}

void FeedbackClient::load() {
    if (m_loaded)
        return;
    // Set before reading, so a missing or damaged file is tried only once and later calls keep the
    // in-memory array.
    m_loaded = true;
    m_conversation.clear();
    std::string path = folder() + "/conversation.plist";
    if (!core::FileManager::fileExists(path))
        return;
    auto root = core::PropertyList::readFile(path, maxConversationBytes);
    // A file that does not parse as an array, or holds any non-dictionary element, counts as
    // damaged.
    bool whole = root && root->isArray();
    if (whole) {
        for (auto& entry : *root->asArray()) {
            if (entry.isDictionary())
                m_conversation.push_back(entry);
            else
                whole = false;
        }
    }
    if (!whole) {
        // The damaged file is moved aside, and any dictionaries already read are written back as a
        // fresh file.
        auto kept = core::FileManager::setAside(path);
        if (m_logEnabled)
            core::log("feedback: the stored conversation was damaged; it is kept as %@", kept.value_or(path));
        if (!m_conversation.empty())
            save();
    }
    // Stable, so entries with equal times keep their file order.
    std::stable_sort(m_conversation.begin(), m_conversation.end(),
                     [](const Value& a, const Value& b) { return createdAt(a) < createdAt(b); });
}

void FeedbackClient::save() {
    if (!core::PropertyList::writeFile(folder() + "/conversation.plist", Value(m_conversation)) &&
        m_logEnabled)
        core::log("feedback: could not store the conversation");
}

const Value::Array& FeedbackClient::conversation() {
    load();
    return m_conversation;
}

// Whatever keys the caller passed, these four are overwritten, so every user entry starts pending
// with its own reply_id.
void FeedbackClient::addUserEntry(Value::Dictionary entry) {
    load();
    entry["type"] = "user_reply";
    entry["created_at"] = nowMilliseconds();
    entry["reply_id"] = newIdentifier();
    entry["state"] = "pending";
    insertEntry(Value(std::move(entry)));
    save();
    synchronize();
}

void FeedbackClient::insertEntry(Value entry) {
    // Oldest first; an entry goes after every one of the same time or older.
    double at = createdAt(entry);
    // upper_bound places the entry after all entries of the same or earlier time: with times 5,
    // 10, 10, 20 a new entry at 10 lands at index 3.
    auto position = std::upper_bound(m_conversation.begin(), m_conversation.end(), at,
                                     [](double t, const Value& e) { return t < createdAt(e); });
    m_conversation.insert(position, std::move(entry));
}

void FeedbackClient::post(const Value::Dictionary& payload) {
    auto it = payload.find("content");
    // A missing key, a non-string value or an empty string adds nothing.
    if (it == payload.end() || !it->second.asString() || it->second.asString()->empty())
        return;
    addUserEntry({{"content", *it->second.asString()}});
}

bool FeedbackClient::postPicture(const core::Data& picture) {
    if (picture.empty())
        return false;
    std::string id = newIdentifier();
    core::FileManager::createDirectories(picturesFolder());
    // The entry is added only after the picture bytes are on disk.
    if (!core::FileManager::writeAtomically(picturesFolder() + "/" + id, picture))
        return false;
    addUserEntry({{"pic_id", id}});
    return true;
}

std::optional<core::Data> FeedbackClient::pictureForIdentifier(std::string_view identifier) {
    if (!isIdentifier(identifier))
        return std::nullopt;
    // Reading is capped at maxPictureBytes.
    return core::FileManager::readFile(picturesFolder() + "/" + std::string(identifier), maxPictureBytes);
}

std::optional<std::string> FeedbackClient::voicePathForIdentifier(std::string_view identifier) {
    if (!isIdentifier(identifier))
        return std::nullopt;
    std::string path = voicesFolder() + "/" + std::string(identifier) + ".opus";
    if (!core::FileManager::fileExists(path))
        return std::nullopt;
    return path;
}

std::string FeedbackClient::userId() {
    if (!m_userId.empty())
        return m_userId;
    std::string path = folder() + "/identity.plist";
    // The identity file is read with a 64 KiB cap; a stored user_id that fails isIdentifier is
    // replaced.
    if (auto identity = core::PropertyList::readDictionary(path, 64 << 10)) {
        auto it = identity->find("user_id");
        if (it != identity->end() && it->second.asString() && isIdentifier(*it->second.asString()))
            m_userId = *it->second.asString();
    }
    if (m_userId.empty()) {
        // A new identifier is written back at once, so later runs read the same one.
        m_userId = newIdentifier();
        core::PropertyList::writeFile(path, Value(Value::Dictionary{{"user_id", m_userId}}));
    }
    return m_userId;
}

void FeedbackClient::resetForTesting() {
    // The worker is cancelled before the fields it works from are reset.
    m_worker.cancel();
    m_syncAgain = false;
    m_timeout = 20;
    m_appKey.clear();
    m_logEnabled = false;
    m_voiceEnabled = false;
    m_folder.clear();
    m_loaded = false;
    m_conversation.clear();
    m_userId.clear();
}

} // namespace feedback
