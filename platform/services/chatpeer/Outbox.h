#pragma once

#include "platform/core/Data.h"
#include "platform/core/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace chatpeer {

// Where a stand-in for another app (a chat app) keeps what it was handed, so that the user can
// see it: Home/Outbox/<app>/, one folder per entry holding "message.plist" (what the entry says
// about itself) and, when there are bytes, "content.<gif|png|jpg|bin>" (by the bytes' signature).
// Entry folders are named after the time and a number that keeps them apart; nothing of the
// message enters a path, so an entry can neither collide with another nor land outside its
// folder.
class Outbox {
public:
    // The app's folder, created on first use; none for a name that is not one plain path
    // component.
    static std::optional<std::string> directory(std::string_view app);
    // Writes one entry; answers its folder, or none when nothing could be written.
    static std::optional<std::string> addEntry(std::string_view app,
                                               const core::Value::Dictionary& description,
                                               const std::optional<core::Data>& content);
};

} // namespace chatpeer
