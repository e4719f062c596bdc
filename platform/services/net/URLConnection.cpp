/*
 * Loads one URLRequest on a detached worker thread and hands the result to the delegate on the
 * main run loop. start checks the URL, copies the request into an HttpRequest and runs
 * HttpClient::perform on the worker, which turns the result into an Outcome and posts it; deliver
 * then walks the delegate through its callbacks. The connection, the worker and the exchange all
 * read one shared atomic cancel flag, and posted blocks reach the connection only through a weak
 * reference.
 */
#include "platform/services/net/URLConnection.h"

#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/core/URL.h"
#include "platform/services/net/HttpClient.h"

#include <optional>
#include <thread>

namespace net {

struct URLConnection::Outcome {
    std::optional<URLResponse> response;
    core::Data data;
    std::optional<core::Error> error;
};

namespace {

core::Error failure(URLConnection::ErrorCode code, const std::string& description) {
    return core::Error(URLConnection::errorDomain, code,
                       core::Value::Dictionary{{"description", description}});
}

bool isHttpURL(const std::string& text) {
    auto url = core::URL::withString(text);
    if (!url || !url->host() || url->host()->empty())
        return false;
    auto scheme = core::Strings::lowercase(url->scheme());
    return scheme == "http" || scheme == "https";
}

} // namespace

std::shared_ptr<URLConnection>
URLConnection::connectionWithRequest(const URLRequest& request,
                                     std::weak_ptr<URLConnectionDelegate> delegate) {
    std::shared_ptr<URLConnection> connection(new URLConnection(request, std::move(delegate)));
    connection->start();
    return connection;
}

URLConnection::URLConnection(const URLRequest& request, std::weak_ptr<URLConnectionDelegate> delegate)
    : m_request(request), m_delegate(std::move(delegate)),
      m_cancelled(std::make_shared<std::atomic<bool>>(false)) {}

// The worker holds its own copy of the flag, so raising it here is enough to make the worker
// discard its result.
URLConnection::~URLConnection() {
    cancel();
}

void URLConnection::cancel() {
    m_cancelled->store(true);
}

void URLConnection::start() {
    std::weak_ptr<URLConnection> weak = weak_from_this();
    if (!isHttpURL(m_request.url())) {
        // Reported like any other failure: later, on the main run loop.
        Outcome outcome{std::nullopt, {}, failure(BadURL, "unsupported URL")};
        // Because the block holds only a weak reference, a connection released before it runs gets
        // nothing.
        core::RunLoop::main().post([weak, outcome] {
            if (auto self = weak.lock())
                self->deliver(outcome);
        });
        return;
    }

    HttpRequest exchange;
    exchange.url = m_request.url();
    exchange.method = m_request.httpMethod();
    exchange.headers = m_request.allHTTPHeaderFields();
    exchange.body = m_request.httpBody();
    exchange.timeoutSeconds = m_request.timeoutInterval();
    exchange.maxResponseBytes = m_request.maximumResponseLength();
    exchange.cancelFlag = m_cancelled;
    // Called here, on the calling thread, so that libcurl's global set-up is not made by the
    // worker.
    HttpClient::prepare();
    // The worker holds only what it needs, never the connection itself, and nobody joins it.
    std::thread([exchange = std::move(exchange), weak, cancelled = m_cancelled] {
        HttpResponse response = HttpClient::perform(exchange);
        // Any cancel during the exchange, including the destructor's, throws the result away and
        // posts nothing.
        if (cancelled->load())
            return;
        Outcome outcome;
        if (response.ok) {
            outcome.response = URLResponse(exchange.url, response.status, std::move(response.headers));
            outcome.data = std::move(response.body);
        } else if (response.timedOut) {
            outcome.error = failure(TimedOut, "the request timed out");
        } else if (response.tooLarge) {
            outcome.error = failure(ResponseTooLarge, "the response is too large");
        } else {
            outcome.error = failure(TransferFailed, response.error);
        }
        core::RunLoop::main().post([weak, outcome = std::move(outcome)] {
            if (auto self = weak.lock())
                self->deliver(outcome);
        });
    }).detach();
}

void URLConnection::deliver(const Outcome& outcome) {
    // The delegate may cancel, or let go of this connection, from inside any callback; the caller
    // holds a reference for the duration, and the flag is read again before each step.
    auto delegate = [this]() -> std::shared_ptr<URLConnectionDelegate> {
        // Reading the flag and locking the delegate again at each step lets a cancel or a release
        // made inside one callback stop all the later ones.
        return isCancelled() ? nullptr : m_delegate.lock();
    };
    if (outcome.error) {
        if (auto d = delegate()) {
            // Cancelling first makes isCancelled() true inside the callback and shuts out any
            // later step.
            cancel();
            d->connection_didFailWithError(*this, *outcome.error);
        }
        return;
    }
    if (auto d = delegate())
        d->connection_didReceiveResponse(*this, *outcome.response);
    // An empty body skips only the data callback; the caching question and completion still
    // follow.
    if (!outcome.data.empty())
        if (auto d = delegate())
            d->connection_didReceiveData(*this, outcome.data);
    if (auto d = delegate())
        d->connection_willCacheResponse(*this, CachedURLResponse{*outcome.response, outcome.data});
    if (auto d = delegate()) {
        cancel(); // finished: nothing further may reach the delegate
        d->connectionDidFinishLoading(*this);
    }
}

} // namespace net
