#pragma once

#include "platform/core/Value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qq {

// The answer of QQ's open web interface.
struct ApiResponse {
    std::int32_t retCode = 0; // 0: success
    std::int32_t detailRetCode = 0;
    std::optional<std::string> errorMessage;
    core::Value jsonResponse; // a dictionary, or null

    // The "%@" text: the codes, the message and the JSON answer.
    std::string description() const;
};

} // namespace qq
