/*
 * Tests OnlineConfigClient against loopback HTTP servers. Each update request must never post
 * inside the call, must post exactly one didFinishNotification on the main loop, and must keep the
 * dictionary it stored earlier when a download fails. The fixture registers one observer that
 * counts only posts whose object is the current client and keeps their userInfo, and
 * waitForNotifications drives the main run loop up to a target count. The server URL reaches the
 * client through the bundle settings that useServer writes, so useServer must run before
 * updateWithAppKey. Stored values are read back both through the live client and through a freshly
 * made client.
 */
#include "platform/services/onlineconfig/OnlineConfigClient.h"

#include "platform/core/FileManager.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "tests/fixtures/LoopbackServer.h"
#include "tests/fixtures/TestEnvironment.h"
#include "tests/fixtures/ValuePrinter.h"
#include "tests/fixtures/WriteSettings.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

using core::Value;
using onlineconfig::OnlineConfigClient;
using testing_support::LoopbackServer;

namespace {

// The dictionary every good server in these tests answers with; storedJson below spells the same
// values in JSON, so both must change together.
const Value::Dictionary storedValues{{"ONLINE_CONFIG_AD_ENABLE", "1"}, {"ONLINE_CONFIG_SCORE_ALERT", "0"}};
const char* storedJson = R"({"ONLINE_CONFIG_AD_ENABLE": "1", "ONLINE_CONFIG_SCORE_ALERT": "0"})";

} // namespace

class OnlineConfigClientTest : public testing_support::TestEnvironment {
protected:
    OnlineConfigClientTest() {
        // The observer passes nullptr as the object, so it hears every client; the lambda counts
        // only the fixture's current client, which leaves out posts from others such as nextRun.
        m_observer = core::NotificationCenter::defaultCenter().addObserver(
            OnlineConfigClient::didFinishNotification, nullptr, [this](const core::Notification& n) {
                if (n.object == client.get()) {
                    ++notifications;
                    lastUserInfo = n.userInfo;
                }
            });
    }
    // The client goes first, while the counter and userInfo its observer writes to are still
    // alive.
    ~OnlineConfigClientTest() override {
        client.reset();
        core::NotificationCenter::defaultCenter().removeObserver(m_observer);
    }

    // Tests switch servers between updates on one client, so each update takes the server from the
    // settings written here.
    void useServer(const std::string& url) {
        testing_support::writeSettings(bundle, {{OnlineConfigClient::serverSetting, url}});
    }
    // Runs the main loop until the client has posted `count` notifications in all and its worker
    // has ended, then one more turn so that a second, wrong post would show.
    void waitForNotifications(int count) {
        // Waiting for isUpdating to turn false as well means the next step of a test starts with
        // no worker still running.
        ASSERT_TRUE(core::RunLoop::main().runUntil(
            [&] { return notifications >= count && !client->isUpdating(); }, 30));
        advance(0);
        EXPECT_EQ(notifications, count);
    }
    // A good server's answer stored under the fixture's home.
    void storeGoodValues() {
        // Answers every /config request with storedJson; the server object lives only until this
        // method returns.
        LoopbackServer good([](httplib::Server& s) {
            s.Get("/config", [](const httplib::Request&, httplib::Response& r) {
                r.set_content(storedJson, "application/json");
            });
        });
        useServer(good.url());
        // Counting from the current total lets this run after earlier posts, as in the tests that
        // call it second.
        int before = notifications;
        client->updateWithAppKey("key");
        waitForNotifications(before + 1);
        ASSERT_EQ(client->storedParameters(), storedValues);
    }

    std::unique_ptr<OnlineConfigClient> client = std::make_unique<OnlineConfigClient>();
    int notifications = 0;
    Value lastUserInfo;

private:
    core::NotificationCenter::Token m_observer;
};

// With no server setting, the update still completes and posts once, with null userInfo and
// nothing stored to read.
TEST_F(OnlineConfigClientTest, WithoutAServerPostsOnceAfterTheCallWithNoUserInfo) {
    client->updateWithAppKey("key");
    EXPECT_EQ(notifications, 0); // never inside the request call
    waitForNotifications(1);
    EXPECT_TRUE(lastUserInfo.isNull());
    EXPECT_EQ(client->parameter("ONLINE_CONFIG_AD_ENABLE"), std::nullopt);
}

// The body mixes kinds: strings, integers, reals and booleans are kept, while null, arrays and
// objects are left out of both userInfo and the store, as the expected dictionary below shows.
TEST_F(OnlineConfigClientTest, DownloadIsStoredReadAsTextAndPostedWhole) {
    std::mutex mutex;
    std::string appKeyHeader;
    LoopbackServer server([&](httplib::Server& s) {
        s.Get("/config", [&](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            appKeyHeader = request.get_header_value("X-App-Key");
            response.set_content(
                R"({"S": "01", "I": 1, "R": 1.5, "B": true, "N": null, "A": [1], "O": {"x": 1}})",
                "application/json");
        });
    });
    // The trailing slash must still lead to the /config handler, or the header check below would
    // fail.
    useServer(server.url() + "/");
    // The handler runs on the server's thread, so it copies the X-App-Key header under the mutex
    // and the test reads it under the same lock.
    client->updateWithAppKey("0123456789abcdef01234567");
    EXPECT_EQ(notifications, 0);
    waitForNotifications(1);

    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(appKeyHeader, "0123456789abcdef01234567");
    }
    Value::Dictionary expected{{"S", "01"}, {"I", 1}, {"R", 1.5}, {"B", true}};
    EXPECT_EQ(lastUserInfo, Value(expected));
    EXPECT_EQ(client->parameter("S"), "01");
    EXPECT_EQ(client->parameter("I"), "1"); // a stored number reads as its text
    EXPECT_EQ(client->parameter("R"), "1.5");
    EXPECT_EQ(client->parameter("N"), std::nullopt);
    EXPECT_EQ(client->parameter("O"), std::nullopt);
    EXPECT_EQ(client->parameter("missing"), std::nullopt);

    // The next run reads the stored dictionary before any request.
    OnlineConfigClient nextRun;
    EXPECT_EQ(nextRun.parameter("I"), "1");
    EXPECT_EQ(nextRun.storedParameters(), expected);
}

// After one good download, each case points the same client at a failing endpoint; it must still
// post once, with the earlier dictionary as userInfo, and a fresh client must read that dictionary
// unchanged.
TEST_F(OnlineConfigClientTest, FailedUpdatesKeepTheStoredValuesAndStillPostOnce) {
    storeGoodValues();
    LoopbackServer bad([](httplib::Server& s) {
        s.Get("/error/config", [](const httplib::Request&, httplib::Response& r) { r.status = 500; });
        s.Get("/garbage/config",
              [](const httplib::Request&, httplib::Response& r) { r.set_content("{\"A\": ", "text/plain"); });
        s.Get("/array/config", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("[\"A\", 1]", "application/json");
        });
        // A 404 that carries a valid body still counts as a failure: the status decides, not the
        // content.
        s.Get("/moved/config", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content(storedJson, "application/json");
        });
    });
    LoopbackServer hanging([&](httplib::Server& s) {
        s.Get("/config", [&](const httplib::Request&, httplib::Response& r) {
            // hang() holds the answer back, so the 0.5 second timeout set in the loop has to end
            // this update.
            hanging.hang();
            r.set_content("{}", "application/json");
        });
    });
    const std::pair<const char*, std::string> cases[] = {
        {"server error", bad.url() + "/error"},   {"garbage", bad.url() + "/garbage"},
        {"wrong shape", bad.url() + "/array"},    {"not found", bad.url() + "/moved"},
        {"offline", LoopbackServer::unusedUrl()}, {"no answer", hanging.url()},
    };
    for (auto& [name, url] : cases) {
        SCOPED_TRACE(name);
        useServer(url);
        // A zero interval makes every update go to the network instead of being answered from the
        // store that the good download just filled.
        client->setRefreshInterval(0);
        client->setTimeout(0.5);
        int before = notifications;
        client->updateWithAppKey("key");
        EXPECT_EQ(notifications, before);
        waitForNotifications(before + 1);
        EXPECT_EQ(lastUserInfo, Value(storedValues));
        EXPECT_EQ(client->parameter("ONLINE_CONFIG_AD_ENABLE"), "1");
    }
    OnlineConfigClient nextRun;
    EXPECT_EQ(nextRun.storedParameters(), storedValues);
}

// With a 60 second interval, a request 59 seconds after a download is answered from the store with
// no server hit, and still posts on a later turn; at 60 seconds a request downloads again, making
// two hits.
TEST_F(OnlineConfigClientTest, RequestWithinTheRefreshIntervalIsAnsweredFromTheStore) {
    std::atomic<int> hits = 0;
    LoopbackServer server([&](httplib::Server& s) {
        s.Get("/config", [&](const httplib::Request&, httplib::Response& r) {
            ++hits;
            r.set_content(storedJson, "application/json");
        });
    });
    useServer(server.url());
    client->setRefreshInterval(60);
    client->updateWithAppKey("key");
    waitForNotifications(1);

    advance(59);
    client->updateWithAppKey("key");
    EXPECT_EQ(notifications, 1);
    EXPECT_FALSE(client->isUpdating());
    waitForNotifications(2);
    EXPECT_EQ(lastUserInfo, Value(storedValues));
    EXPECT_EQ(hits, 1);

    advance(1);
    client->updateWithAppKey("key");
    waitForNotifications(3);
    EXPECT_EQ(hits, 2);
}

// Two requests during one hanging download share it: the server is hit once, and each request gets
// its own post after release.
TEST_F(OnlineConfigClientTest, RequestsDuringADownloadEachGetOneNotification) {
    std::atomic<int> hits = 0;
    LoopbackServer server([&](httplib::Server& s) {
        s.Get("/config", [&](const httplib::Request&, httplib::Response& r) {
            ++hits;
            server.hang();
            r.set_content(storedJson, "application/json");
        });
    });
    useServer(server.url());
    client->updateWithAppKey("key");
    client->updateWithAppKey("key");
    advance(0);
    EXPECT_EQ(notifications, 0);
    server.release();
    waitForNotifications(2);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(lastUserInfo, Value(storedValues));
}

// An empty key starts no worker, sends no request and posts nothing, even after a turn of the
// loop.
TEST_F(OnlineConfigClientTest, EmptyKeyIsIgnored) {
    std::atomic<int> hits = 0;
    LoopbackServer server([&](httplib::Server& s) {
        s.Get("/config", [&](const httplib::Request&, httplib::Response&) { ++hits; });
    });
    useServer(server.url());
    client->updateWithAppKey("");
    advance(1);
    EXPECT_FALSE(client->isUpdating());
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(hits, 0);
}

// A truncated property list reads as no values and gives null userInfo; after resetForTesting a
// good download can replace it.
TEST_F(OnlineConfigClientTest, BrokenStoredFileReadsAsNothingUntilReplaced) {
    home.write("Library/OnlineConfig/parameters.plist", "<plist><dict><key>A</key>");
    EXPECT_EQ(client->parameter("A"), std::nullopt);
    client->updateWithAppKey("key");
    waitForNotifications(1);
    EXPECT_TRUE(lastUserInfo.isNull());

    client->resetForTesting();
    storeGoodValues();
}

// Destroying a client while its download hangs must take under 50 ms, and the answer released
// afterwards must neither post for that client nor overwrite the store.
TEST_F(OnlineConfigClientTest, AClientThatGoesDuringADownloadReturnsAtOnceAndLeavesNoTrace) {
    storeGoodValues();
    // A server that answers only once the client has gone, with values that must not be stored.
    LoopbackServer server;
    server.on("/config", [&](const httplib::Request&, httplib::Response& r) {
        server.hang();
        r.set_content(R"({"ONLINE_CONFIG_AD_ENABLE": "0"})", "application/json");
    });
    useServer(server.url());
    client->setRefreshInterval(0);
    client->updateWithAppKey("key");
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !server.received().empty(); }, 30));
    // Used only to match posts whose object was the destroyed client; it is never dereferenced.
    const void* gone = client.get();
    int posts = 0;
    auto token = core::NotificationCenter::defaultCenter().addObserver(
        OnlineConfigClient::didFinishNotification, gone, [&](const core::Notification&) { ++posts; });

    auto before = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));
    server.release();
    // A predicate that never holds just runs the loop for 0.3 seconds, giving a late post time to
    // arrive.
    core::RunLoop::main().runUntil([] { return false; }, 0.3);
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(OnlineConfigClient().storedParameters(), storedValues);
    core::NotificationCenter::defaultCenter().removeObserver(token);
}
