#pragma once

#include "platform/core/BackgroundTask.h"
#include "platform/core/Data.h"
#include "platform/core/Value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace feedback {

// The user-feedback client: the conversation between the user and the developer, kept in
// Home/Library/Feedback (conversation.plist, with pictures under Pictures/ and voice messages
// under Voices/), and exchanged with the server named by the "FeedbackServer" setting.
//
// The conversation is an array of entries, oldest first by "created_at" (milliseconds since
// 1970): "type" ("user_reply" or "dev_reply"), "content", "pic_id", "audio_length" (seconds), and
// the client's own "reply_id", "audio_id" and "state" ("pending" until the server has the user's
// entry, then "sent"). The user's entries join it at once and are sent by a worker thread
// (FeedbackClient+Sync.cpp describes the exchange); the developer's replies join it when a
// synchronisation brings them. Everything but the worker runs on the main thread.
class FeedbackClient {
public:
    static constexpr const char* serverSetting = "FeedbackServer";
    static constexpr int voiceSampleRate = 16000;
    // What the client takes of a picture, a voice message or its conversation on disk or from the
    // server.
    static constexpr std::size_t maxPictureBytes = std::size_t{16} << 20;
    static constexpr std::size_t maxVoiceBytes = std::size_t{16} << 20;
    static constexpr std::size_t maxConversationBytes = std::size_t{16} << 20;

    static FeedbackClient& shared();

    FeedbackClient();
    // Abandons a synchronisation under way at once; what it did not send stays pending on disk.
    ~FeedbackClient();
    FeedbackClient(const FeedbackClient&) = delete;
    FeedbackClient& operator=(const FeedbackClient&) = delete;

    // Starts the client for the key: what is pending is sent and replies are fetched.
    void setAppKey(const std::string& appKey);
    const std::string& appKey() const { return m_appKey; }
    void setLogEnabled(bool enabled) { m_logEnabled = enabled; }
    bool isLogEnabled() const { return m_logEnabled; }
    void setVoiceEnabled(bool enabled) { m_voiceEnabled = enabled; }
    bool isVoiceEnabled() const { return m_voiceEnabled; }

    // The client's own array (read it afresh: it changes after posts and synchronisations).
    const core::Value::Array& conversation();

    // Adds the user's text (the payload's "content") and sends it. A payload without a non-empty
    // text adds nothing.
    void post(const core::Value::Dictionary& payload);
    // Stores the picture and adds an entry showing it; false for no bytes.
    bool postPicture(const core::Data& picture);
    // Encodes 16 kHz mono samples as an Ogg Opus voice message and adds it; false when voice
    // messages are off, there are no samples or encoding fails.
    bool postVoice(const std::vector<std::int16_t>& samples);
    // The same from a WAV file, which must be 16 kHz mono 16-bit PCM; false for anything else.
    bool postVoiceFile(const std::string& wavPath);

    // The stored picture; none for an unknown or malformed identifier.
    std::optional<core::Data> pictureForIdentifier(std::string_view identifier);
    // The path of the stored Ogg Opus file of a voice message's "audio_id".
    std::optional<std::string> voicePathForIdentifier(std::string_view identifier);

    // Sends what is pending and fetches replies, when a key is set and a server configured; one
    // synchronisation runs at a time, a request during one runs another afterwards.
    void synchronize();
    bool isSynchronizing() const { return m_worker.isRunning(); }
    void setTimeout(double seconds) { m_timeout = seconds; }

    // Abandons a synchronisation under way, then forgets the key, switches and everything read
    // from disk (test isolation).
    void resetForTesting();

    // Identifiers come from the server too: only short runs of letters, digits, '-' and '_'
    // name a file.
    static bool isIdentifier(std::string_view identifier);

private:
    struct SyncResult;

    const std::string& folder();
    std::string picturesFolder() { return folder() + "/Pictures"; }
    std::string voicesFolder() { return folder() + "/Voices"; }
    void load();
    void save();
    void addUserEntry(core::Value::Dictionary entry);
    void insertEntry(core::Value entry);
    std::string userId();
    void finishSync(SyncResult&& result);
    static std::string newIdentifier();
    static std::int64_t nowMilliseconds();

    core::BackgroundTask m_worker;
    bool m_syncAgain = false;
    double m_timeout = 20;

    std::string m_appKey;
    bool m_logEnabled = false;
    bool m_voiceEnabled = false;

    std::string m_folder;
    bool m_loaded = false;
    core::Value::Array m_conversation;
    std::string m_userId;
};

} // namespace feedback
