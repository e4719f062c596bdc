#pragma once

#include "platform/core/Error.h"
#include "platform/services/net/URLConnectionDelegate.h"
#include "platform/services/net/URLRequest.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace net {

// Loads one request off the main thread and reports to its delegate on the main run loop.
//
// The exchange runs on a worker thread of its own (HttpClient over libcurl); its outcome is posted
// to core::RunLoop::main(), where the delegate hears, in order, the response head, the body, the
// caching question and completion, or a failure. The delegate is held weakly and the connection
// is reached from the posted block through a weak reference too, so neither a vanished delegate
// nor a dropped connection is ever called. After cancel() nothing more reaches the delegate.
// Dropping the last reference cancels the exchange and returns at once: the worker owns what it
// uses (a copy of the request, the shared cancel flag), notices the flag within a few hundredths
// of a second and ends on its own, so the main thread never waits for the network.
class URLConnection : public std::enable_shared_from_this<URLConnection> {
public:
    // The domain of the connection's own failures, with these codes.
    static constexpr const char* errorDomain = "URLLoading";
    enum ErrorCode : std::int64_t {
        BadURL = 1,           // not an http or https URL
        TimedOut = 2,         // no complete answer within the request's timeout
        ResponseTooLarge = 3, // longer than the request's maximum response length
        TransferFailed = 4,   // could not connect, the connection broke, a truncated body, ...
    };

    // Starts loading at once.
    static std::shared_ptr<URLConnection>
    connectionWithRequest(const URLRequest& request, std::weak_ptr<URLConnectionDelegate> delegate);
    ~URLConnection();
    URLConnection(const URLConnection&) = delete;
    URLConnection& operator=(const URLConnection&) = delete;

    const URLRequest& originalRequest() const { return m_request; }
    void cancel();
    bool isCancelled() const { return m_cancelled->load(); }

private:
    struct Outcome;

    URLConnection(const URLRequest& request, std::weak_ptr<URLConnectionDelegate> delegate);
    void start();
    void deliver(const Outcome& outcome);

    URLRequest m_request;
    std::weak_ptr<URLConnectionDelegate> m_delegate;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
};

} // namespace net
