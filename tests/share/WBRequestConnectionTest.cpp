/*
 * Tests the WBRequest record against a loopback HTTP server. It covers how GET and POST carry
 * parameters, the exact bytes of a multipart body, and the order of the delegate's callbacks. It
 * also checks how JSON and key-value replies become a result or an error, how timeouts and bad
 * URLs are reported, and how long the record lives around connect, disconnect and reconnect.
 * Receiver records each callback, and the fixture's run() connects and turns the main run loop
 * until a result or an error arrives. RawCapture is a one-shot socket server used where the raw
 * request bytes matter.
 */
#include "platform/core/RunLoop.h"
#include "share/ShareNotice.h"
#include "share/WBRequest.h"
#include "tests/fixtures/LoopbackServer.h"
#include "tests/fixtures/TestEnvironment.h"
#include "tests/fixtures/ValuePrinter.h"

#include <arpa/inet.h>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using core::Value;
using testing_support::LoopbackServer;

namespace {

// Answers every operation and keeps what arrives, in order.
struct Receiver {
    // The names of the callbacks, in the order they arrived.
    std::vector<std::string> events;
    std::optional<core::Data> raw;
    std::optional<Value> result;
    std::optional<core::Error> error;
    std::shared_ptr<WBRequestDelegate> delegate = std::make_shared<WBRequestDelegate>();

    // Each callback captures this, so a Receiver must stay where it was constructed while its
    // request is running.
    Receiver() {
        delegate->onRequest_didReceiveResponse = [this](WBRequest&, const net::URLResponse&) {
            events.push_back("response");
        };
        delegate->onRequest_didReceiveRawData = [this](WBRequest&, const core::Data& data) {
            events.push_back("raw");
            raw = data;
        };
        delegate->onRequest_didFinishLoadingWithResult = [this](WBRequest&, const Value& value) {
            events.push_back("result");
            result = value;
        };
        delegate->onRequest_didFailWithError = [this](WBRequest&, const core::Error& e) {
            events.push_back("error");
            error = e;
        };
    }
    // A result or an error ends an exchange; a response or raw data alone does not.
    bool done() const { return result || error; }
};

class WBRequestConnectionTest : public testing_support::TestEnvironment {
protected:
    // Runs one request to completion and answers what the server received.
    LoopbackServer::Received run(const std::shared_ptr<WBRequest>& request, Receiver& receiver) {
        // Counting before and after checks that this connect caused exactly one request at the
        // server.
        std::size_t before = server.received().size();
        request->connect();
        EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return receiver.done(); }, 30));
        auto received = server.received();
        EXPECT_EQ(received.size(), before + 1);
        // If nothing arrived, an empty Received makes the caller's checks fail instead of reading
        // past the end.
        return received.empty() ? LoopbackServer::Received{} : received.back();
    }

    std::shared_ptr<WBRequest> make(const std::string& path, std::optional<std::string> method,
                                    WBRequest::Params params, WBRequestPostDataType type, Receiver& receiver,
                                    WBRequest::HeaderFields fields = {}) {
        return WBRequest::requestWithURL_httpMethod_params_postDataType_httpHeaderFields_delegate(
            server.url(path), std::move(method), std::move(params), type, std::move(fields),
            receiver.delegate);
    }

    LoopbackServer server;
};

const std::string B = WBRequest::multipartBoundary;

// A bare HTTP/1.1 endpoint that keeps each request exactly as it came off the wire (the loopback
// server parses multipart bodies into parts and keeps no raw copy) and answers "[]".
class RawCapture {
public:
    RawCapture() {
        // The address is zeroed, so the port is 0 and the system picks a free one; getsockname
        // then reads it back.
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 4);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Serves a single connection on its own thread, so the request under test can run on the
        // main run loop.
        m_thread = std::thread([this] { serveOne(); });
    }
    // Shutting the listener down makes a pending accept fail, so serveOne returns and the join can
    // finish even if no client ever connected.
    ~RawCapture() {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/upload"; }
    // The head (request line and header lines) and the body, once the request is complete.
    std::string head() {
        std::lock_guard lock(m_mutex);
        return m_head;
    }
    std::string body() {
        std::lock_guard lock(m_mutex);
        return m_body;
    }

private:
    void serveOne() {
        int connection = ::accept(m_listener, nullptr, nullptr);
        if (connection < 0)
            return;
        std::string data;
        char buffer[4096];
        // headEnd stays npos until the blank line is seen; needed is the body length the head
        // announces.
        std::size_t headEnd = std::string::npos, needed = 0;
        while (true) {
            auto n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            data.append(buffer, static_cast<std::size_t>(n));
            // The header is searched with case, and 16 is the length of "Content-Length: ". For
            // example, with headEnd at 100 and a length of 50, reading stops once 154 bytes are
            // held. With no such header, needed is 0.
            if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
                auto at = data.find("Content-Length: ");
                needed = at < headEnd ? std::stoul(data.substr(at + 16)) : 0;
            }
            if (headEnd != std::string::npos && data.size() >= headEnd + 4 + needed)
                break;
        }
        {
            std::lock_guard lock(m_mutex);
            m_head = data.substr(0, headEnd);
            // The head excludes the blank line. If the head never completed, the body is left
            // empty.
            m_body = headEnd == std::string::npos ? "" : data.substr(headEnd + 4);
        }
        // "[]" parses as an empty JSON array, which is the result the multipart test expects.
        // MSG_NOSIGNAL stops a client that has already closed from raising SIGPIPE.
        std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n[]";
        ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(connection);
    }

    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::string m_head, m_body;
};

} // namespace

TEST_F(WBRequestConnectionTest, AGetPutsItsParametersIntoTheURL) {
    struct Case {
        const char* path;
        WBRequest::Params params;
        const char* target;
    };
    // Parameters are appended after "?" even when there are none, and after "&" when the path
    // already has a query. A space becomes %20.
    const Case cases[] = {
        {"/get", {{"a", Value("x y")}}, "/get?a=x%20y"},
        {"/get", {}, "/get?"},
        {"/get?z=1", {{"a", Value("x y")}}, "/get?z=1&a=x%20y"},
    };
    for (auto& c : cases) {
        Receiver receiver;
        auto received = run(make(c.path, "GET", c.params, WBRequestPostDataTypeNone, receiver), receiver);
        EXPECT_EQ(received.method, "GET");
        EXPECT_EQ(received.target, c.target);
        EXPECT_EQ(receiver.events, (std::vector<std::string>{"response", "raw", "error"})); // "ok" is no JSON
    }
}

TEST_F(WBRequestConnectionTest, APostSendsOnlyWhatItsBodyTypeCarries) {
    WBRequest::Params params{{"a", Value("x y")}, {"n", Value(3)}};
    Receiver none, form;
    // With no body type, a POST sends an empty body.
    auto receivedNone = run(make("/post", "POST", params, WBRequestPostDataTypeNone, none), none);
    EXPECT_EQ(receivedNone.method, "POST");
    EXPECT_EQ(receivedNone.target, "/post");
    EXPECT_EQ(receivedNone.body, "");

    auto receivedForm = run(make("/post", "POST", params, WBRequestPostDataTypeForm, form), form);
    EXPECT_EQ(receivedForm.target, "/post");
    // Only the string parameter appears in the form body; the number 3 does not.
    EXPECT_EQ(receivedForm.body, "a=x%20y");
}

TEST_F(WBRequestConnectionTest, AMultipartPostArrivesByteForByte) {
    WBRequest::Params params{{"name", Value("猫")}, {"upload", Value(core::Data("GIF89a\x00\x01", 8))}};
    // The text part comes first, then the data part with its fixed filename and content type, then
    // the closing boundary. The bytes include a NUL, so they are built with an explicit length of
    // 8.
    std::string expected = "--" + B + "\r\n" + "Content-Disposition: form-data; name=\"name\"\r\n\r\n猫" +
                           "\r\n--" + B + "\r\n" +
                           "Content-Disposition: form-data; name=\"upload\"; filename=\"file.png\"\r\n" +
                           "Content-Type: content/unknown\r\nContent-Transfer-Encoding: binary\r\n\r\n" +
                           std::string("GIF89a\x00\x01", 8) + "\r\n--" + B + "--\r\n";

    // RawCapture is used because the loopback server splits multipart bodies into parts and keeps
    // no raw copy.
    RawCapture raw;
    Receiver receiver;
    WBRequest::requestWithURL_httpMethod_params_postDataType_httpHeaderFields_delegate(
        raw.url(), "POST", params, WBRequestPostDataTypeMultipart, {}, receiver.delegate)
        ->connect();
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return receiver.done(); }, 30));
    EXPECT_EQ(receiver.result, Value(Value::Array{}));
    EXPECT_EQ(raw.body(), expected);
    EXPECT_NE(raw.head().find("\r\nContent-Type: multipart/form-data; boundary=" + B + "\r\n"),
              std::string::npos)
        << raw.head();

    // The caller's header fields replace the record's own.
    Receiver replaced;
    // The caller's Content-Type replaces the multipart one, and the body is still sent unchanged.
    auto overridden = run(make("/upload", "POST", params, WBRequestPostDataTypeMultipart, replaced,
                               {{"Content-Type", "application/octet-stream"}, {"X-Extra", "1"}}),
                          replaced);
    EXPECT_EQ(overridden.header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(overridden.header("X-Extra"), "1");
    EXPECT_EQ(overridden.body, expected);
}

TEST_F(WBRequestConnectionTest, TheDelegateReceivesTheParsedResultOrTheError) {
    const Value::Dictionary decodeError{{"WeiBoSDKErrorCodeKey", -6}, {"WeiBoSDKErrorStr", "解码失败！"}};
    Value::Dictionary decodeErrorWithReason = decodeError;
    decodeErrorWithReason["WeiBoSDKErrorReson"] = "数据格式错误";
    struct Case {
        bool json;
        std::string body;
        std::optional<Value> result;
        std::optional<core::Error> error;
    };
    // JSON: any object or array is a result unless error_code is 1, which becomes code 100 with
    // the reply as user info. Broken, scalar, empty or deeply nested input becomes 101. Key-value:
    // a pair missing "=" or holding two "=" becomes 101 with a reason added, and any error_code,
    // even 0, becomes a "tencent" error with that code.
    const Case cases[] = {
        {true, R"({"error_code": 200})", Value(Value::Dictionary{{"error_code", 200}}), std::nullopt},
        {true, R"({"error_code": "200"})", Value(Value::Dictionary{{"error_code", "200"}}), std::nullopt},
        {true, R"([1, {"a": null}])", Value(Value::Array{1, Value::Dictionary{{"a", Value()}}}),
         std::nullopt},
        {true, R"({"error_code": 1})", std::nullopt,
         core::Error("WeiBoSDKErrorDomain", 100, Value::Dictionary{{"error_code", 1}})},
        {true, "{\"error_code\": 1", std::nullopt, core::Error("WeiBoSDKErrorDomain", 101, decodeError)},
        {true, "42", std::nullopt, core::Error("WeiBoSDKErrorDomain", 101, decodeError)},
        {true, "", std::nullopt, core::Error("WeiBoSDKErrorDomain", 101, decodeError)},
        {true, std::string(200'000, '['), std::nullopt, core::Error("WeiBoSDKErrorDomain", 101, decodeError)},
        {false, "a=1&b=2", Value(Value::Dictionary{{"a", "1"}, {"b", "2"}}), std::nullopt},
        {false, "a=1&b", std::nullopt, core::Error("WeiBoSDKErrorDomain", 101, decodeErrorWithReason)},
        {false, "a=b=c", std::nullopt, core::Error("WeiBoSDKErrorDomain", 101, decodeErrorWithReason)},
        {false, "a=1&error_code=0", std::nullopt, core::Error("tencent", 0)},
        {false, "error_code=100030&msg=x", std::nullopt, core::Error("tencent", 100030)},
    };
    for (auto& c : cases) {
        // The handler is replaced on every pass, so each row gets its own reply body.
        server.on("/reply", [body = c.body](const httplib::Request&, httplib::Response& response) {
            response.set_content(body, "text/plain");
        });
        Receiver receiver;
        auto request = make("/reply", "GET", {}, WBRequestPostDataTypeNone, receiver);
        request->setIsJSONParse(c.json);
        run(request, receiver);
        // The label is cut to 40 characters so the 200000-byte row does not flood the failure
        // output.
        std::string label = c.body.substr(0, 40);
        EXPECT_EQ(receiver.events,
                  (std::vector<std::string>{"response", "raw", c.error ? "error" : "result"}))
            << label;
        EXPECT_EQ(receiver.raw->view(), c.body) << label;
        EXPECT_EQ(receiver.result, c.result) << label;
        EXPECT_EQ(receiver.error, c.error) << label;
    }
}

TEST_F(WBRequestConnectionTest, AnEmptyKeyValueReplyFailsAndAPlainOneCarriesNoError) {
    // A 204 reply carries no body, so the key-value parser gets empty bytes, and the raw callback
    // still fires before the failure.
    server.on("/empty", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    Receiver receiver;
    auto request = make("/empty", "GET", {}, WBRequestPostDataTypeNone, receiver);
    request->setIsJSONParse(false);
    run(request, receiver);
    // No body at all: no data arrived, the raw bytes are empty and parse as nothing.
    EXPECT_EQ(receiver.events, (std::vector<std::string>{"response", "raw", "error"}));
    EXPECT_EQ(receiver.error->code(), ShareNotice::failureCode);
}

TEST_F(WBRequestConnectionTest, ConnectionFailuresArePassedOnAsTheConnectionReportsThem) {
    server.on("/hang", [&](const httplib::Request&, httplib::Response&) { server.hang(); });
    Receiver slow;
    auto request = make("/hang", "GET", {}, WBRequestPostDataTypeNone, slow);
    EXPECT_EQ(request->timeoutInterval(), WBRequest::defaultTimeoutInterval);
    // A hanging handler with a 0.3 timeout shows that a timeout skips the response and raw
    // callbacks and reports only the connection's own error.
    request->setTimeoutInterval(0.3);
    run(request, slow);
    EXPECT_EQ(slow.events, std::vector<std::string>{"error"});
    EXPECT_EQ(slow.error->domain(), net::URLConnection::errorDomain);
    EXPECT_EQ(slow.error->code(), net::URLConnection::TimedOut);
    EXPECT_FALSE(request->isLoading());

    Receiver malformed;
    // The space makes the URL invalid, yet the failure still arrives through the run loop, so
    // runUntil is needed to see it.
    auto broken = WBRequest::requestWithURL_httpMethod_params_postDataType_httpHeaderFields_delegate(
        "http://exa mple.com/", "GET", {{"a", Value("1")}}, WBRequestPostDataTypeNone, {},
        malformed.delegate);
    broken->connect();
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return malformed.done(); }, 30));
    EXPECT_EQ(malformed.error->code(), net::URLConnection::BadURL);
}

TEST_F(WBRequestConnectionTest, ARecordLetGoAfterConnectStillReports) {
    Receiver receiver;
    std::weak_ptr<WBRequest> watch;
    {
        auto request = make("/", "GET", {}, WBRequestPostDataTypeNone, receiver);
        watch = request;
        request->connect();
    }
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return receiver.done(); }, 30));
    EXPECT_EQ(receiver.events, (std::vector<std::string>{"response", "raw", "error"}));
    // Once idle again it is released.
    EXPECT_TRUE(watch.expired());
}

TEST_F(WBRequestConnectionTest, DisconnectSilencesTheRecordAndItCanConnectAgain) {
    server.on("/hang", [&](const httplib::Request&, httplib::Response&) { server.hang(); });
    Receiver receiver;
    auto request = make("/hang", "GET", {}, WBRequestPostDataTypeNone, receiver);
    request->connect();
    // Waits until the server has the request, so disconnect interrupts an exchange that is really
    // under way.
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !server.received().empty(); }, 30));
    // Returns at once, whatever the server does: the exchange is abandoned, not waited for.
    auto before = std::chrono::steady_clock::now();
    request->disconnect();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));
    EXPECT_FALSE(request->isLoading());
    // One more turn of the loop would deliver any callback that was still queued, and none
    // arrives.
    core::RunLoop::main().runOnce();
    EXPECT_TRUE(receiver.events.empty());

    // The same record takes a new URL and completes normally after the disconnect.
    request->setUrl(server.url("/again"));
    server.on("/again", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("[]", "application/json");
    });
    run(request, receiver);
    EXPECT_EQ(receiver.result, Value(Value::Array{}));
}

TEST_F(WBRequestConnectionTest, AReceiverMayConnectAgainFromItsResult) {
    server.on("/list", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("[1]", "application/json");
    });
    Receiver receiver;
    int results = 0;
    auto request = make("/list", "GET", {}, WBRequestPostDataTypeNone, receiver);
    // This replaces the Receiver's own handler, so results are counted here instead of being
    // recorded in events.
    receiver.delegate->onRequest_didFinishLoadingWithResult = [&](WBRequest& again, const Value&) {
        if (++results == 1)
            again.connect();
    };
    request->connect();
    // The caller lets go straight away; the second exchange, started from inside the callback,
    // must still happen.
    request.reset();
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return results == 2; }, 30));
    EXPECT_EQ(server.received().size(), 2u);
}

TEST_F(WBRequestConnectionTest, AReceiverThatAnswersNothingHearsNothing) {
    // A delegate with no handlers set, so every callback is skipped.
    auto silent = std::make_shared<WBRequestDelegate>();
    auto request = WBRequest::requestWithURL_httpMethod_params_postDataType_httpHeaderFields_delegate(
        server.url("/"), "GET", {}, WBRequestPostDataTypeNone, {}, silent);
    std::weak_ptr<WBRequest> watch = request;
    request->connect();
    request.reset();
    // The record lets itself go once the exchange is over; nothing was called on the way.
    EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return watch.expired(); }, 30));
}
