#pragma once

#include "platform/core/Data.h"
#include "platform/services/net/URLResponse.h"

namespace net {

// A response with its body, as offered to a cache.
struct CachedURLResponse {
    URLResponse response;
    core::Data data;
};

} // namespace net
