#pragma once

#include "platform/core/Data.h"

#include <optional>
#include <string>

namespace qq {

// An image for QQ: the image's bytes, the bytes of its preview, a title and a description.
struct ImageObject {
    core::Data data;
    core::Data previewData;
    std::optional<std::string> title;
    std::optional<std::string> description;

    bool operator==(const ImageObject&) const = default;
};

} // namespace qq
