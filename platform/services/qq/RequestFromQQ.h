#pragma once

#include <cstdint>

namespace qq {

// Something QQ asks of the app when it opens the app's URL.
struct RequestFromQQ {
    std::int32_t type = 0;
};

} // namespace qq
