#pragma once

#include "platform/services/qq/ImageObject.h"
#include "platform/services/qq/MediaObject.h"
#include "platform/services/qq/TextObject.h"

#include <variant>

namespace qq {

// One message for QQ or QZone, made from one content object.
struct SendMessageRequest {
    using Content = std::variant<TextObject, ImageObject, MediaObject>;
    Content content;

    bool operator==(const SendMessageRequest&) const = default;
};

} // namespace qq
