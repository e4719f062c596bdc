#pragma once

#include <optional>
#include <string>

namespace wechat {

// A piece of music: the page that shows it and the address of the audio itself.
struct MusicObject {
    std::optional<std::string> musicUrl;
    std::optional<std::string> musicDataUrl;

    bool operator==(const MusicObject&) const = default;
};

} // namespace wechat
