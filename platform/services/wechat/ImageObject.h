#pragma once

#include "platform/core/Data.h"

namespace wechat {

// A picture for WeChat: the encoded image's bytes.
struct ImageObject {
    core::Data imageData;

    bool operator==(const ImageObject&) const = default;
};

} // namespace wechat
