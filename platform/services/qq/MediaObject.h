#pragma once

#include "platform/core/Data.h"
#include "platform/core/URL.h"

#include <optional>
#include <string>

namespace qq {

// A link for QQ: news, audio or video. The target is the page to open; audio and video also
// carry the address of the media itself (the flash URL).
struct MediaObject {
    enum class Kind { News, Audio, Video };

    Kind kind = Kind::News;
    std::optional<core::URL> targetUrl;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<core::Data> previewData;
    std::optional<core::URL> previewImageUrl;
    std::optional<core::URL> flashUrl;

    bool operator==(const MediaObject&) const = default;
};

} // namespace qq
