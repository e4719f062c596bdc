#pragma once

#include "platform/core/Error.h"
#include "platform/services/net/CachedURLResponse.h"

#include <optional>

namespace net {

class URLConnection;

// What a running connection tells its delegate, always on the main run loop: the response head,
// then the body, then the caching question, then completion; or a failure instead.
class URLConnectionDelegate {
public:
    virtual ~URLConnectionDelegate() = default;

    virtual void connection_didReceiveResponse(URLConnection& connection, const URLResponse& response) = 0;
    virtual void connection_didReceiveData(URLConnection& connection, const core::Data& data) = 0;
    // Answers what may be cached, or none; the default lets the proposal stand. This platform
    // keeps no cache, so the answer only decides what would be kept.
    virtual std::optional<CachedURLResponse> connection_willCacheResponse(URLConnection& connection,
                                                                          const CachedURLResponse& proposed) {
        (void)connection;
        return proposed;
    }
    virtual void connectionDidFinishLoading(URLConnection& connection) = 0;
    virtual void connection_didFailWithError(URLConnection& connection, const core::Error& error) = 0;
};

} // namespace net
