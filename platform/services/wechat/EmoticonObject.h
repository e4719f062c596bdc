#pragma once

#include "platform/core/Data.h"

namespace wechat {

// A sticker for WeChat: the file's bytes as they are (an animated GIF stays animated).
struct EmoticonObject {
    core::Data emoticonData;

    bool operator==(const EmoticonObject&) const = default;
};

} // namespace wechat
