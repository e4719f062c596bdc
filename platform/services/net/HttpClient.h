#pragma once

#include "platform/core/Data.h"

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace net {

struct HttpRequest {
    std::string url;
    std::string method = "GET";
    std::vector<std::pair<std::string, std::string>> headers;
    core::Data body;
    // The whole exchange's limit. Not a positive number: the default of 60 s; infinite, or longer
    // than libcurl can count: no limit.
    double timeoutSeconds = 60;
    // A response body longer than this is cut off and the transfer reported as failed.
    std::size_t maxResponseBytes = 64 * 1024 * 1024;
    // Set from any thread to abandon the exchange; perform() then returns within a few
    // hundredths of a second with cancelled.
    std::shared_ptr<const std::atomic<bool>> cancelFlag;
};

struct HttpResponse {
    bool ok = false;   // the exchange completed (any status code)
    long status = 0;   // HTTP status when ok
    std::string error; // why it did not complete, when !ok
    bool timedOut = false;
    bool tooLarge = false;                           // the body passed maxResponseBytes and was cut off
    bool cancelled = false;                          // the cancel flag was raised
    std::multimap<std::string, std::string> headers; // names lower-cased
    core::Data body;
};

// One HTTP exchange over libcurl, synchronous: call it from a worker thread, never from the
// main run loop.
class HttpClient {
public:
    static HttpResponse perform(const HttpRequest& request);
    // Opens libcurl and runs its global set-up, once; false when it cannot be had. Called on the
    // main thread before an exchange is handed to a worker: OpenSSL ties that set-up to the
    // thread that made it, and a worker's end would take it along. perform() calls it too, for
    // whoever did not.
    static bool prepare();
};

} // namespace net
