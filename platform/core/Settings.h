#pragma once

#include "platform/core/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace core {

// The app's settings: application keys, identifiers and service addresses, kept in the main
// bundle's Settings.plist (a dictionary) rather than in code. Values are secrets or close to
// it: read them, never log them. Besides the services' keys it holds the App Store's web host
// and the app's App Store identifier ("AppStoreHost", "AppStoreID"), the ads client's ad unit
// and test device ("AdUnitID", "AdTestDeviceID"), and whether the chat-app stand-ins act as
// installed apps ("WeChatInstalled", "QQInstalled"; off unless set), the phone screen a
// desktop window stands for ("DesktopScreenSize", WIDTHxHEIGHT in points), the largest sticker
// file the app reads ("StickerFileLimit", in bytes), and the memory the animated images' decoded
// frames share ("FrameBudgetMegabytes").
class Settings {
public:
    static std::optional<std::string> string(std::string_view key);
    // A boolean setting; none when absent or of another kind.
    static std::optional<bool> boolean(std::string_view key);
    static std::optional<Value> value(std::string_view key);
    // Forgets what was read, so the next lookup reads the bundle again (the bundle may change).
    static void reload();
};

} // namespace core
