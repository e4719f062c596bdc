#pragma once

#include <optional>
#include <string>

namespace wechat {

// A message that opens the sending app again when tapped in WeChat: information for that app and
// a web address for those without it.
struct AppExtendObject {
    std::optional<std::string> extInfo;
    std::optional<std::string> url;

    bool operator==(const AppExtendObject&) const = default;
};

} // namespace wechat
