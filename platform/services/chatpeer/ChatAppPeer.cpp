#include "platform/services/chatpeer/ChatAppPeer.h"

#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/gfx/Image.h"
#include "platform/services/chatpeer/Outbox.h"
#include "platform/ui/Application.h"

#include <chrono>

namespace chatpeer {

namespace {

// Answers whatever receiveURL answers.
bool returnToApp(const ChatAppPeer::Identity& identity, std::string_view url) {
    return ui::Application::sharedApplication().receiveURL(
        url, {{ui::ApplicationOpenURLOptionsSourceApplicationKey, identity.bundleIdentifier}});
}

core::Value::Dictionary describe(const ChatAppPeer::MessageShape& message) {
    using namespace std::chrono;
    // The time is seconds since the Unix epoch, taken at the moment of description.
    core::Value::Dictionary description{
        {"kind", std::string(message.kind)},
        {"scene", std::string(message.scene)},
        {"time", core::Date{duration<double>(system_clock::now().time_since_epoch()).count()}},
    };
    if (message.content) {
        description.emplace("byteCount", message.content->size());
        // Content that decodes as an image also gets its pixel size. Other bytes get only their
        // count.
        if (auto image = gfx::Image::withData(*message.content)) {
            description.emplace("pixelWidth", image->pixelWidth());
            description.emplace("pixelHeight", image->pixelHeight());
        }
    }
    if (message.thumbnailByteCount)
        description.emplace("thumbnailByteCount", *message.thumbnailByteCount);
    return description;
}

} // namespace

bool ChatAppPeer::standsInForInstalledApp() const {
    // An absent setting counts as not installed.
    return core::Settings::boolean(m_identity.installedSetting).value_or(false);
}

void ChatAppPeer::keep(const MessageShape& message) const {
    if (standsInForInstalledApp())
        Outbox::addEntry(m_identity.outboxName, describe(message), message.content);
}

void ChatAppPeer::comeForward(const std::optional<std::string>& returnUrl) const {
    ui::Application::sharedApplication().yieldToAnotherApp();
    if (returnUrl && standsInForInstalledApp())
        core::RunLoop::main().schedule(
            returnDelay, [identity = m_identity, url = *returnUrl] { chatpeer::returnToApp(identity, url); });
}

bool ChatAppPeer::returnToApp(std::string_view url) const {
    return chatpeer::returnToApp(m_identity, url);
}

} // namespace chatpeer
