#pragma once

#include "platform/core/Value.h"

#include <string>

namespace qq {

// A call of QQ's open web interface: its path and parameters.
struct ApiRequest {
    std::string path;
    core::Value params;
};

} // namespace qq
