/*
 * Tests the asynchronous URLConnection through a RecordingDelegate, which logs each callback by
 * name and notes whether any ran on a thread other than the one that created it. Each test starts
 * a connection and spins the main RunLoop, for up to 30 seconds, until the delegate reports finish
 * or fail or until some other condition holds. The tests cover event order and headers on success,
 * the error code for each kind of failure, and silence after a cancel, after the delegate is
 * released, or after the connection is dropped. A last test covers URLRequest's header rules.
 */
#include "platform/services/net/URLConnection.h"

#include "platform/core/RunLoop.h"
#include "tests/fixtures/LoopbackServer.h"
#include "tests/fixtures/TestEnvironment.h"

#include <chrono>
#include <gtest/gtest.h>

using net::URLConnection;
using net::URLRequest;
using testing_support::LoopbackServer;

namespace {

struct RecordingDelegate : net::URLConnectionDelegate {
    std::vector<std::string> events;
    std::optional<net::URLResponse> response;
    std::string data;
    std::optional<core::Error> error;
    bool offMainThread = false;
    std::function<void(URLConnection&)> afterResponse;
    // Captured when the delegate is built, on the test thread that also runs the main loop.
    std::thread::id mainThread = std::this_thread::get_id();

    void note(const char* event) {
        events.push_back(event);
        // Sticky: a single callback on another thread leaves it true.
        offMainThread |= std::this_thread::get_id() != mainThread;
    }
    void connection_didReceiveResponse(URLConnection& connection, const net::URLResponse& r) override {
        note("response");
        response = r;
        // The hook lets a test act from inside the first callback, for example by cancelling or by
        // releasing the delegate.
        if (afterResponse)
            afterResponse(connection);
    }
    void connection_didReceiveData(URLConnection&, const core::Data& d) override {
        note("data");
        data += d.view();
    }
    std::optional<net::CachedURLResponse>
    connection_willCacheResponse(URLConnection&, const net::CachedURLResponse&) override {
        note("cache");
        // Returning nullopt declines caching, but the call is still recorded so the order of
        // events can be checked.
        return std::nullopt;
    }
    void connectionDidFinishLoading(URLConnection&) override { note("finish"); }
    void connection_didFailWithError(URLConnection&, const core::Error& e) override {
        note("fail");
        error = e;
    }
    // True once the last event is a terminal one, finish or fail.
    bool done() const { return !events.empty() && (events.back() == "finish" || events.back() == "fail"); }
};

class URLConnectionTest : public testing_support::TestEnvironment {
protected:
    bool runUntilDone(const RecordingDelegate& delegate) {
        // Returns false if 30 seconds pass without a terminal event, so ASSERT_TRUE stops the
        // test.
        return core::RunLoop::main().runUntil([&] { return delegate.done(); }, 30);
    }
    LoopbackServer server;
};

} // namespace

TEST_F(URLConnectionTest, ReportsHeadDataCachingAndCompletionOnTheMainLoop) {
    server.on("/page", [](const httplib::Request& request, httplib::Response& response) {
        // Echoing the length of the received body lets the test confirm that the 4-byte "body" was
        // sent.
        response.set_header("Content-Length-Check", std::to_string(request.body.size()));
        response.set_content("hello " + request.get_header_value("X-Who"), "text/plain; charset=utf-8");
    });
    URLRequest request(server.url("/page"), net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, 30);
    request.setHTTPMethod("POST");
    request.setHTTPBody(core::Data::fromString("body"));
    request.setValue_forHTTPHeaderField("first", "X-Who");
    // The value comes first and the field name second. Names match without regard to case, so the
    // second call replaces "first" and the server answers "hello world".
    request.setValue_forHTTPHeaderField("world", "x-who"); // same field, other case: replaced
    auto delegate = std::make_shared<RecordingDelegate>();
    auto connection = URLConnection::connectionWithRequest(request, delegate);
    // Nothing is reported from inside the call that starts the load.
    EXPECT_TRUE(delegate->events.empty());

    ASSERT_TRUE(runUntilDone(*delegate));
    // The expected order is head, data, cache query, finish, all delivered through the main loop.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"response", "data", "cache", "finish"}));
    EXPECT_FALSE(delegate->offMainThread);
    EXPECT_EQ(delegate->data, "hello world");
    EXPECT_EQ(delegate->response->statusCode(), 200);
    // The MIME type drops the charset parameter, and 11 is the length of "hello world".
    EXPECT_EQ(delegate->response->mimeType(), "text/plain");
    EXPECT_EQ(delegate->response->expectedContentLength(), 11);
    EXPECT_EQ(delegate->response->valueForHTTPHeaderField("Content-Length-Check"), "4");
    auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].body, "body");
}

TEST_F(URLConnectionTest, FailuresReachTheDelegateWithTheirCode) {
    server.on("/hang", [&](const httplib::Request&, httplib::Response&) { server.hang(); });
    server.on("/big", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(5000, 'x'), "text/plain");
    });
    // A server is started and destroyed within a scope, so its port is left with no listener,
    // which gives a refused connection.
    int closedPort;
    {
        LoopbackServer gone;
        // The port is read from the URL after its fixed host prefix.
        closedPort = std::stoi(gone.url().substr(std::string("http://127.0.0.1:").size()));
    }
    struct Case {
        std::string url;
        std::int64_t code;
    };
    // An unsupported scheme, unparsable text, a URL with no host and an empty string all map to
    // BadURL. The hanging handler hits the 0.3 s timeout, the 5000-byte reply exceeds the
    // 1000-byte limit set below, and the closed port makes the transfer fail.
    const Case cases[] = {
        {"ftp://127.0.0.1/file", URLConnection::BadURL},
        {"not a url", URLConnection::BadURL},
        {"http://", URLConnection::BadURL},
        {"", URLConnection::BadURL},
        {server.url("/hang"), URLConnection::TimedOut},
        {server.url("/big"), URLConnection::ResponseTooLarge},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", URLConnection::TransferFailed},
    };
    for (auto& c : cases) {
        URLRequest request(c.url, net::URLRequestCachePolicy::UseProtocolCachePolicy, 0.3);
        request.setMaximumResponseLength(1000);
        auto delegate = std::make_shared<RecordingDelegate>();
        auto connection = URLConnection::connectionWithRequest(request, delegate);
        // Even a failure known at once, such as a bad URL, is reported later on the main loop,
        // never from inside connectionWithRequest.
        EXPECT_TRUE(delegate->events.empty()) << c.url;
        ASSERT_TRUE(runUntilDone(*delegate)) << c.url;
        EXPECT_EQ(delegate->events, std::vector<std::string>{"fail"}) << c.url;
        EXPECT_EQ(delegate->error->domain(), URLConnection::errorDomain);
        EXPECT_EQ(delegate->error->code(), c.code) << c.url;
    }
}

TEST_F(URLConnectionTest, AfterCancelNothingMoreReachesTheDelegate) {
    auto delegate = std::make_shared<RecordingDelegate>();
    // Cancelling inside the response callback must suppress the data, cache and finish events.
    delegate->afterResponse = [](URLConnection& connection) { connection.cancel(); };
    auto connection = URLConnection::connectionWithRequest(URLRequest(server.url("/")), delegate);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !delegate->events.empty(); }, 30));
    // The connection is done with; after it has gone nothing more arrives.
    connection.reset();
    core::RunLoop::main().runOnce();
    EXPECT_EQ(delegate->events, std::vector<std::string>{"response"});
}

TEST_F(URLConnectionTest, ADelegateThatGoesAwayIsNotCalledAgain) {
    auto delegate = std::make_shared<RecordingDelegate>();
    std::weak_ptr<RecordingDelegate> watch = delegate;
    std::vector<std::string> seen;
    // The delegate's owner lets go of it during the first callback.
    delegate->afterResponse = [&](URLConnection&) {
        // Events are copied before the reset, since the delegate is gone afterwards.
        seen = delegate->events;
        delegate.reset();
    };
    auto connection = URLConnection::connectionWithRequest(URLRequest(server.url("/")), delegate);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return watch.expired(); }, 30));
    connection.reset();
    core::RunLoop::main().runOnce();
    EXPECT_EQ(seen, std::vector<std::string>{"response"});
}

TEST_F(URLConnectionTest, AConnectionDroppedWhileLoadingStopsAndReportsNothing) {
    server.on("/hang", [&](const httplib::Request&, httplib::Response&) { server.hang(); });
    auto delegate = std::make_shared<RecordingDelegate>();
    auto connection = URLConnection::connectionWithRequest(URLRequest(server.url("/hang")), delegate);
    // Waits until the request has reached the server, so the drop happens in the middle of the
    // exchange.
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !server.received().empty(); }, 30));
    // Letting go cancels the exchange and returns at once: nothing waits for the server.
    auto before = std::chrono::steady_clock::now();
    connection.reset();
    // Destruction must not wait for the hanging server; 50 ms is far shorter than any timeout
    // involved.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));
    // Nothing comes later either, not even once the server answers.
    server.release();
    core::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_TRUE(delegate->events.empty());
}

TEST(URLRequestTest, HeaderFieldsReplaceByNameAndRefuseLineBreaks) {
    URLRequest request("http://example.com/");
    EXPECT_EQ(request.httpMethod(), "GET");
    EXPECT_EQ(request.timeoutInterval(), URLRequest::defaultTimeoutInterval);
    EXPECT_TRUE(request.setValue_forHTTPHeaderField("multipart/form-data", "Content-Type"));
    EXPECT_TRUE(request.setValue_forHTTPHeaderField("text/plain", "content-type"));
    // A value or name containing CR or LF, or a name containing a colon, is refused and leaves the
    // headers unchanged.
    EXPECT_FALSE(request.setValue_forHTTPHeaderField("a\r\nX-Injected: 1", "X-Field"));
    EXPECT_FALSE(request.setValue_forHTTPHeaderField("a", "X-Field\nX-Injected"));
    EXPECT_FALSE(request.setValue_forHTTPHeaderField("a", "X: Field"));
    // The name keeps the spelling from the first call, while the value comes from the later one.
    EXPECT_EQ(request.allHTTPHeaderFields(),
              (std::vector<std::pair<std::string, std::string>>{{"Content-Type", "text/plain"}}));
    // nullopt as the value removes the field, again matched without regard to case.
    EXPECT_TRUE(request.setValue_forHTTPHeaderField(std::nullopt, "CONTENT-TYPE"));
    EXPECT_TRUE(request.allHTTPHeaderFields().empty());
}
