/*
 * Tests the blocking HTTP client against a local LoopbackServer. Each test registers a handler for
 * a path, sends one HttpRequest through HttpClient::perform, and checks the returned flags, body
 * and error, as well as the requests the server recorded where that helps. The cases are a normal
 * round trip, timeouts, out-of-range timeout values, a cap on response size, a truncated body,
 * cancellation from another thread, and refusal of non-HTTP schemes.
 */
#include "platform/services/net/HttpClient.h"

#include "tests/fixtures/LoopbackServer.h"

#include <cmath>
#include <gtest/gtest.h>

using net::HttpClient;
using net::HttpRequest;
using testing_support::LoopbackServer;

TEST(HttpClientTest, CarriesMethodHeadersAndBodyBothWays) {
    LoopbackServer server;
    server.on("/echo", [](const httplib::Request& request, httplib::Response& response) {
        response.status = 201;
        response.set_header("X-Reply", "yes");
        response.set_content("got " + request.body, "text/plain");
    });
    HttpRequest request;
    request.url = server.url("/echo?q=1");
    request.method = "POST";
    request.headers = {{"X-Token", "abc"}};
    request.body = core::Data::fromString("payload");
    auto response = HttpClient::perform(request);

    ASSERT_TRUE(response.ok) << response.error;
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body.view(), "got payload");
    // The handler set "X-Reply", but the lookup uses lower case, so response header names come
    // back lower-cased.
    EXPECT_EQ(response.headers.find("x-reply")->second, "yes");
    auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].target, "/echo?q=1");
    EXPECT_EQ(received[0].header("X-Token"), "abc");
    EXPECT_EQ(received[0].header("Expect"), "");
}

TEST(HttpClientTest, AServerThatNeverAnswersTimesOut) {
    LoopbackServer server;
    // The handler blocks in hang(), so the request arrives but no reply is sent; only the 0.3 s
    // timeout can end the exchange.
    server.on("/hang", [&](const httplib::Request&, httplib::Response&) { server.hang(); });
    HttpRequest request;
    request.url = server.url("/hang");
    request.timeoutSeconds = 0.3;
    auto response = HttpClient::perform(request);
    EXPECT_FALSE(response.ok);
    EXPECT_TRUE(response.timedOut);
    EXPECT_FALSE(response.error.empty());
}

TEST(HttpClientTest, AnyTimeoutIsTakenWithoutOverflowing) {
    LoopbackServer server;
    // Unbounded, beyond what libcurl counts, or no number at all: the exchange still runs.
    for (double timeout : {HUGE_VAL, 1e300, 1e16, std::nan(""), 0.0, -5.0}) {
        HttpRequest request;
        request.url = server.url("/");
        request.timeoutSeconds = timeout;
        auto response = HttpClient::perform(request);
        ASSERT_TRUE(response.ok) << timeout << ": " << response.error;
        EXPECT_EQ(response.body.view(), "ok");
    }
}

TEST(HttpClientTest, AnOverlongResponseIsCutOffAndReported) {
    LoopbackServer server;
    server.on("/big", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(100'000, 'x'), "text/plain");
    });
    HttpRequest request;
    request.url = server.url("/big");
    // 100000 bytes against a 1000-byte cap: the client must stop reading, set tooLarge rather than
    // timedOut, and keep no more than the cap in the body.
    request.maxResponseBytes = 1000;
    auto response = HttpClient::perform(request);
    EXPECT_FALSE(response.ok);
    EXPECT_TRUE(response.tooLarge);
    EXPECT_FALSE(response.timedOut);
    EXPECT_EQ(response.error, "response too large");
    EXPECT_LE(response.body.size(), 1000u);
}

TEST(HttpClientTest, ATruncatedBodyIsAFailure) {
    LoopbackServer server;
    server.on("/short", [](const httplib::Request&, httplib::Response& response) {
        // Promises 100 bytes, sends 50 and drops the connection.
        response.set_content_provider(100, "text/plain",
                                      [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                          // Returning false after writing 50 of the promised 100
                                          // bytes ends the response early, so the client receives
                                          // a body shorter than its Content-Length.
                                          sink.write(std::string(50, 'x').data(), 50);
                                          return false;
                                      });
    });
    HttpRequest request;
    request.url = server.url("/short");
    auto response = HttpClient::perform(request);
    EXPECT_FALSE(response.ok);
    EXPECT_FALSE(response.timedOut);
    EXPECT_FALSE(response.error.empty());
}

TEST(HttpClientTest, RaisingTheCancelFlagEndsAWaitingExchange) {
    LoopbackServer server;
    server.on("/hang", [&](const httplib::Request&, httplib::Response&) { server.hang(); });
    // The flag is shared, so the canceller thread and the client observe the same atomic.
    auto flag = std::make_shared<std::atomic<bool>>(false);
    HttpRequest request;
    request.url = server.url("/hang");
    request.timeoutSeconds = 60;
    request.cancelFlag = flag;
    // The canceller waits until the server has recorded the request, so the flag rises while
    // perform is blocked awaiting the reply. The 60 s timeout makes sure the exchange ends by
    // cancellation and not by timing out.
    std::thread canceller([&] {
        while (server.received().empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        flag->store(true);
    });
    auto response = HttpClient::perform(request);
    canceller.join();
    EXPECT_FALSE(response.ok);
    EXPECT_TRUE(response.cancelled);
    EXPECT_FALSE(response.timedOut);
}

TEST(HttpClientTest, OnlyHttpAndHttpsAreSpoken) {
    HttpRequest request;
    // A file URL must be refused without reading the local file, so the body stays empty.
    request.url = "file:///etc/hostname";
    auto response = HttpClient::perform(request);
    EXPECT_FALSE(response.ok);
    EXPECT_TRUE(response.body.empty());
}
