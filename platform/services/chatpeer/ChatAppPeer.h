#pragma once

#include "platform/core/Data.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace chatpeer {

// What every chat-app stand-in (WeChat, QQ) does on its side of the exchange, whatever the chat
// app: whether it counts as installed, what it keeps of a message it takes, and how it comes to
// the front and returns to the app. Each stand-in's state derives from it. Main thread only.
//
// Like the app it stands for, a chat app comes to the front when it takes something: the app
// goes to the background on the next turn of the main run loop. In the running app a setting
// decides whether the chat app counts as installed (off when absent: no chat app can take a
// message on this machine). Switched on, it keeps every message it takes in the home's
// Outbox/<outboxName> folder (the bytes and a description: kind, scene, sizes, thumbnail length,
// time) and returns to the app by itself returnDelay after coming forward.
class ChatAppPeer {
public:
    static constexpr double returnDelay = 1.0;
    // What a stand-in records in memory (sends, answers) keeps the latest this many.
    static constexpr std::size_t recordLimit = 100;

    struct Identity {
        // The source application of the URLs with which it returns to the app.
        const char* bundleIdentifier;
        // Its folder under the home's Outbox.
        const char* outboxName;
        // The setting that makes it the user's installed chat app.
        const char* installedSetting;
    };

    // What an outbox entry says of a message: its shape, no text of it.
    struct MessageShape {
        std::string_view kind;
        std::string_view scene;
        // The bytes it carries (an image, an emoticon), when it carries any.
        std::optional<core::Data> content;
        std::optional<std::size_t> thumbnailByteCount;
    };

    explicit ChatAppPeer(Identity identity) : m_identity(identity) {}

    // Set by tests; none: the setting decides.
    std::optional<bool> installed;
    // The identifier the app registered with, when it has.
    std::optional<std::string> appId;

    // Whether the running app's settings make this the user's chat app: installed, keeping what
    // it takes in the home's outbox and returning to the app by itself.
    bool standsInForInstalledApp() const;
    bool isInstalled() const { return installed.value_or(standsInForInstalledApp()); }

    // Writes the message to the home's outbox when standing in for the installed app.
    void keep(const MessageShape& message) const;
    // The app goes to the background; standing in for the installed app, the chat app comes back
    // returnDelay later with the URL.
    void comeForward(const std::optional<std::string>& returnUrl) const;
    // Hands the URL to the app as the chat app returning to it; false when it is not an absolute
    // URL.
    bool returnToApp(std::string_view url) const;

private:
    Identity m_identity;
};

} // namespace chatpeer
