#pragma once

#include "platform/core/Date.h"
#include "platform/core/Value.h"
#include "platform/gfx/Image.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace feedback {

// What the messages screen shows. Row i is entry i of messages(). Every answer is asked afresh
// when the table reloads or a row comes into view, so answers may change between reloads.
class MessagesDataSource {
public:
    virtual ~MessagesDataSource() = default;

    // The conversation: one row per entry, in one section.
    virtual core::Value::Array messages() = 0;
    // Asked for text rows only.
    virtual std::string textForRow(std::size_t row) = 0;
    // Asked only for the rows the time-stamp policy picks; none shows no time stamp there.
    virtual std::optional<core::Date> timestampForRow(std::size_t row) = 0;
    // Asked once per reload, when a row first needs it; none leaves the avatar empty.
    virtual std::shared_ptr<gfx::Image> avatarImageForIncomingMessages() = 0;
    virtual std::shared_ptr<gfx::Image> avatarImageForOutgoingMessages() = 0;
    // Asked for picture and voice rows; none leaves the bubble empty.
    virtual std::shared_ptr<gfx::Image> mediaImageForRow(std::size_t row) = 0;
};

} // namespace feedback
