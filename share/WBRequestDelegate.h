#pragma once

#include "platform/core/Data.h"
#include "platform/core/Error.h"
#include "platform/core/Value.h"
#include "platform/services/net/URLResponse.h"

#include <functional>

class WBRequest;

// What a request record reports, in the order it can arrive. Every operation is optional: a
// receiver answers one by setting it, and the record calls only those that are set.
struct WBRequestDelegate {
    // The server's response head has arrived.
    std::function<void(WBRequest& request, const net::URLResponse& response)> onRequest_didReceiveResponse;
    // The whole response body.
    std::function<void(WBRequest& request, const core::Data& data)> onRequest_didReceiveRawData;
    // The parsed result, or the raw bytes (as a data Value) when parsing gave nothing.
    std::function<void(WBRequest& request, const core::Value& result)> onRequest_didFinishLoadingWithResult;
    // The connection failed or the response carried an error.
    std::function<void(WBRequest& request, const core::Error& error)> onRequest_didFailWithError;
};
