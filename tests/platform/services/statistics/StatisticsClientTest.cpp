#include "platform/services/statistics/StatisticsClient.h"

#include "platform/core/FileManager.h"
#include "platform/core/Json.h"
#include "platform/core/RunLoop.h"
#include "tests/fixtures/LoopbackServer.h"
#include "tests/fixtures/TestEnvironment.h"
#include "tests/fixtures/WriteSettings.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>

using statistics::EventRecord;
using statistics::ReportPolicy;
using statistics::StatisticsClient;
using testing_support::LoopbackServer;

namespace {

double secondsSince1970() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The names of the events of one batch's body.
std::vector<std::string> batchNames(const std::string& body) {
    std::vector<std::string> out;
    auto batch = core::Json::parse(body);
    if (!batch || !batch->find("events") || !batch->find("events")->isArray())
        return out;
    for (auto& event : *batch->find("events")->asArray())
        out.push_back(*event.find("name")->asString());
    return out;
}

std::string recordLine(const std::string& name) {
    return R"({"name":")" + name + R"(","time":1.5,"key":"k","channel":"c"})" + "\n";
}

std::vector<std::string> numbered(const std::string& prefix, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i < to; ++i)
        out.push_back(prefix + std::to_string(i));
    return out;
}

std::vector<std::string> names(const std::vector<EventRecord>& records) {
    std::vector<std::string> out;
    for (auto& r : records)
        out.push_back(r.name);
    return out;
}

// A statistics server that keeps the body and the idempotency key of every batch it is sent. It
// answers each with the next of the given statuses, the last one over and over. A resend of a
// piece it took is dropped before it gets here (see LoopbackServer).
class EventServer {
public:
    explicit EventServer(int status = 200) : EventServer(std::vector<int>{status}) {}
    explicit EventServer(std::vector<int> statuses)
        : m_server([this, statuses](httplib::Server& s) {
              s.Post("/events",
                     [this, statuses](const httplib::Request& request, httplib::Response& response) {
                         std::lock_guard lock(m_mutex);
                         response.status = statuses[std::min(m_bodies.size(), statuses.size() - 1)];
                         m_bodies.push_back(request.body);
                         m_keys.push_back(request.get_header_value("Idempotency-Key"));
                     });
          }) {}

    std::string url() const { return m_server.url(); }
    std::vector<std::string> bodies() const {
        std::lock_guard lock(m_mutex);
        return m_bodies;
    }
    std::vector<std::string> keys() const {
        std::lock_guard lock(m_mutex);
        return m_keys;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_bodies;
    std::vector<std::string> m_keys;
    LoopbackServer m_server;
};

// The identity a batch's body carries.
std::string bodyIdentity(const std::string& body) {
    auto batch = core::Json::parse(body);
    auto* id = batch ? batch->find("id") : nullptr;
    return id && id->asString() ? *id->asString() : std::string();
}

} // namespace

class StatisticsClientTest : public testing_support::TestEnvironment {
protected:
    std::string storePath() const { return home / "Library/Statistics/events.log"; }
    std::string storeText() const {
        auto data = core::FileManager::readFile(storePath());
        return data ? std::string(data->view()) : std::string();
    }
    void useServer(const std::string& url) {
        testing_support::writeSettings(bundle, {{StatisticsClient::serverSetting, url}});
    }
    void waitForSending(StatisticsClient& client) {
        ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !client.isSending(); }, 30));
    }
};

TEST_F(StatisticsClientTest, EventsOutliveTheClientWithKeyChannelAndTime) {
    double before = secondsSince1970();
    {
        StatisticsClient client;
        client.startWithAppKey("0123456789abcdef01234567", ReportPolicy::BatchAtLaunch, "Kavari");
        EXPECT_TRUE(client.isStarted());
        EXPECT_EQ(client.reportPolicy(), ReportPolicy::BatchAtLaunch);
        EXPECT_EQ(static_cast<int>(client.reportPolicy()), 0);
        client.event("EVENT_SCORE_ALERT_SHOW");
        client.event("EVENT_SCORE_ALERT_SHOW");
        client.event("名字 with \"quotes\"\n");
        client.event(""); // nothing to count
    }
    double after = secondsSince1970();
    StatisticsClient nextRun;
    auto events = nextRun.storedEvents();
    ASSERT_EQ(names(events), (std::vector<std::string>{"EVENT_SCORE_ALERT_SHOW", "EVENT_SCORE_ALERT_SHOW",
                                                       "名字 with \"quotes\"\n"}));
    for (auto& e : events) {
        EXPECT_EQ(e.appKey, "0123456789abcdef01234567");
        EXPECT_EQ(e.channel, "Kavari");
        EXPECT_GE(e.time, before - 1);
        EXPECT_LE(e.time, after + 1);
    }
}

TEST_F(StatisticsClientTest, EachRecordAppendsOneLineAndLeavesTheRestAlone) {
    StatisticsClient client;
    client.startWithAppKey("key", ReportPolicy::BatchAtLaunch, "c");
    for (int i = 0; i < 100; ++i)
        client.event("E" + std::to_string(i));
    std::string earlier = storeText();
    struct stat before {};
    ASSERT_EQ(::stat(storePath().c_str(), &before), 0);

    client.event("LAST");
    std::string now = storeText();
    struct stat after {};
    ASSERT_EQ(::stat(storePath().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino); // the same file, not a rewritten copy
    ASSERT_GT(now.size(), earlier.size());
    EXPECT_EQ(now.substr(0, earlier.size()), earlier);
    std::string added = now.substr(earlier.size());
    EXPECT_EQ(added.find('\n'), added.size() - 1); // exactly one line
    auto record = core::Json::parse(added);
    ASSERT_TRUE(record);
    EXPECT_EQ(*record->find("name"), core::Value("LAST"));
}

TEST_F(StatisticsClientTest, TornAndBrokenRecordsAreSkippedAndLoseNothingElse) {
    std::string good = R"({"name":"A","time":1.5,"key":"k","channel":"c"})";
    home.write("Library/Statistics/events.log", good + "\n" + "not json\n" + R"(["A", 1])" + "\n" +
                                                    R"({"name":7,"time":1,"key":"k","channel":"c"})" + "\n" +
                                                    R"({"name":"B","key":"k","channel":"c"})" + "\n" + good +
                                                    "\n" + R"({"name":"TORN","ti)");
    StatisticsClient client;
    EXPECT_EQ(names(client.storedEvents()), (std::vector<std::string>{"A", "A"}));
    client.startWithAppKey("k", ReportPolicy::BatchAtLaunch, "c");
    client.event("C");
    client.event("D");
    EXPECT_EQ(names(client.storedEvents()), (std::vector<std::string>{"A", "A", "C", "D"}));
}

TEST_F(StatisticsClientTest, BatchAtLaunchSendsWhatWasKeptAndEmptiesTheStore) {
    {
        StatisticsClient offline; // no server in the settings: everything stays on disk
        offline.startWithAppKey("key", ReportPolicy::BatchAtLaunch, "Kavari");
        offline.event("A");
        offline.event("B");
        EXPECT_FALSE(offline.isSending());
    }
    EventServer server;
    useServer(server.url());
    StatisticsClient client;
    client.startWithAppKey("key", ReportPolicy::BatchAtLaunch, "Kavari");
    client.event("DURING"); // after the batch was taken: waits for the next one
    waitForSending(client);

    auto bodies = server.bodies();
    ASSERT_EQ(bodies.size(), 1u);
    auto batch = core::Json::parse(bodies[0]);
    ASSERT_TRUE(batch && batch->find("events") && batch->find("events")->isArray());
    auto& events = *batch->find("events")->asArray();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(*events[0].find("name"), core::Value("A"));
    EXPECT_EQ(*events[1].find("key"), core::Value("key"));
    EXPECT_EQ(*events[1].find("channel"), core::Value("Kavari"));
    EXPECT_EQ(names(client.storedEvents()), std::vector<std::string>{"DURING"});
}

TEST_F(StatisticsClientTest, ABatchTheServerRefusesIsKeptAndSentFirstNextTime) {
    StatisticsClient client;
    client.setTimeout(0.5);
    client.event("A");
    {
        EventServer refusing(503);
        useServer(refusing.url());
        client.sendPendingEvents();
        client.event("B");
        waitForSending(client);
        EXPECT_EQ(refusing.bodies().size(), 1u);
    }
    useServer(LoopbackServer::unusedUrl());
    client.sendPendingEvents();
    waitForSending(client);
    EXPECT_EQ(names(client.storedEvents()), (std::vector<std::string>{"A", "B"}));

    EventServer server;
    useServer(server.url());
    client.sendPendingEvents();
    waitForSending(client);
    client.sendPendingEvents();
    waitForSending(client);
    auto bodies = server.bodies();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_NE(bodies[0].find("\"A\""), std::string::npos);
    EXPECT_NE(bodies[1].find("\"B\""), std::string::npos);
    EXPECT_TRUE(client.storedEvents().empty());
}

namespace {

// Until what is in the folder (names and sizes) has stayed the same for a tenth of a second.
void waitUntilSettled(const std::string& folder) {
    auto listing = [&] {
        std::string seen;
        std::error_code error;
        for (auto& entry : std::filesystem::directory_iterator(folder, error))
            seen += entry.path().filename().string() + ":" + std::to_string(entry.file_size(error)) + ";";
        return seen;
    };
    std::string last = listing();
    for (int still = 0, round = 0; still < 10 && round < 500; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string now = listing();
        still = now == last ? still + 1 : 0;
        last = now;
    }
}

} // namespace

// The process ends while a piece is on its way. An answer that comes within the client's short
// wait is noted, so the next run has nothing to send; one that does not come is abandoned within
// the wait, and the next run sends the piece again under the same identity, which the server,
// holding it already, drops.
TEST_F(StatisticsClientTest, AtItsEndTheClientWaitsBrieflyForAnAnswerOnItsWay) {
    for (bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "answered during the wait" : "never answered");
        core::FileManager::removeItem(home / "Library/Statistics");
        LoopbackServer server; // slow to answer the first piece only
        server.on("/events", [&](const httplib::Request&, httplib::Response&) {
            if (server.received().size() == 1)
                server.hang();
        });
        useServer(server.url());
        auto leaving = std::make_unique<StatisticsClient>();
        leaving->event("KEPT");
        leaving->sendPendingEvents();
        ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !server.received().empty(); }, 30));

        std::string key = server.received()[0].header("Idempotency-Key");
        if (answered) {
            // The answer is on its way as the process ends: the server has sent it.
            server.release();
            for (int wait = 0; wait < 30000 && !server.holdsKey(key); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        auto before = std::chrono::steady_clock::now();
        leaving.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
        server.release();
        ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return server.holdsKey(key); }, 30));
        // The next launch comes after this process has gone; here the abandoned worker lives on in
        // the same process, so the next client waits until it has left the folder as it will stay.
        waitUntilSettled(home / "Library/Statistics");

        StatisticsClient next;
        EXPECT_EQ(names(next.storedEvents()),
                  answered ? std::vector<std::string>{} : std::vector<std::string>{"KEPT"});
        next.sendPendingEvents();
        waitForSending(next);
        EXPECT_EQ(server.received().size(), 1u); // counted once
        auto repeats = server.repeats();
        ASSERT_EQ(repeats.size(), answered ? 0u : 1u);
        for (auto& repeat : repeats)
            EXPECT_EQ(repeat.header("Idempotency-Key"), key);
        EXPECT_TRUE(next.storedEvents().empty());
        EXPECT_FALSE(core::FileManager::fileExists(home / "Library/Statistics/outbox.log"));
    }
}

// A piece is known by its outbox and the bytes it covers: every resend carries the same identity,
// in the Idempotency-Key header and the body's "id", so a server that took it drops the repeat.
// An outbox left by a version without identities gets one before its first piece goes.
TEST_F(StatisticsClientTest, APieceKeepsItsIdentityAtEveryResendAndANewOutboxGetsANewOne) {
    home.write("Library/Statistics/outbox.log", recordLine("OLD1") + recordLine("OLD2"));
    StatisticsClient client;
    client.setTimeout(5);
    std::vector<std::string> keys;
    for (int status : {503, 200, 200}) {
        EventServer server(status);
        useServer(server.url());
        client.sendPendingEvents();
        waitForSending(client);
        ASSERT_EQ(server.bodies().size(), 1u);
        EXPECT_EQ(bodyIdentity(server.bodies()[0]), server.keys()[0]);
        keys.push_back(server.keys()[0]);
        if (status == 200 && keys.size() == 2) {
            EXPECT_EQ(batchNames(server.bodies()[0]), (std::vector<std::string>{"OLD1", "OLD2"}));
            client.event("NEW"); // the next outbox
        }
    }
    EXPECT_FALSE(keys[0].empty());
    EXPECT_EQ(keys[1], keys[0]);
    EXPECT_NE(keys[2], keys[0]);
    EXPECT_TRUE(client.storedEvents().empty());
}

TEST_F(StatisticsClientTest, LoggingShowsEventsButNeverTheKey) {
    StatisticsClient client;
    client.event("QUIET");
    EXPECT_TRUE(log.lines().empty());

    EventServer server;
    useServer(server.url());
    client.setLogEnabled(true);
    client.startWithAppKey("secret-app-key", ReportPolicy::BatchAtLaunch, "Kavari");
    client.event("LOUD");
    waitForSending(client);
    ASSERT_FALSE(log.lines().empty());
    bool named = false;
    for (auto& line : log.lines()) {
        EXPECT_EQ(line.find("secret-app-key"), std::string::npos) << line;
        named = named || line.find("LOUD") != std::string::npos;
    }
    EXPECT_TRUE(named);
}

// With no server the log would grow for ever: it keeps at most its limit, losing the oldest whole
// records first, whether it grew in this run or was left large by an earlier one.
TEST_F(StatisticsClientTest, TheStoreKeepsAtMostItsLimitDroppingTheOldestWholeRecords) {
    std::string leftover;
    for (const auto& name : numbered("OLD", 0, 6000))
        leftover += recordLine(name + std::string(400, 'o'));
    leftover += R"({"name":"TORN")";
    ASSERT_GT(leftover.size(), 2 * StatisticsClient::maxStoreBytes);
    home.write("Library/Statistics/events.log", leftover);

    StatisticsClient client;
    client.startWithAppKey("k", ReportPolicy::BatchAtLaunch, "c");
    std::string padding(900, 'x');
    for (int i = 0; i < 2000; ++i) {
        client.event("NEW" + std::to_string(i) + padding);
        if (i % 250 == 0 || i == 1999) {
            ASSERT_LE(storeText().size(), StatisticsClient::maxStoreBytes) << "after event " << i;
        }
    }
    std::string text = storeText();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    // Every line whole, and what is kept is the newest, in order, up to the last event.
    auto kept = names(client.storedEvents());
    EXPECT_EQ(std::size_t(std::count(text.begin(), text.end(), '\n')), kept.size());
    ASSERT_GT(kept.size(), 500u);
    std::vector<std::string> expected;
    for (int i = 2000 - int(kept.size()); i < 2000; ++i)
        expected.push_back("NEW" + std::to_string(i) + padding);
    EXPECT_EQ(kept, expected);
}

// An outbox of any size goes out in pieces of bounded size, in order, each once.
TEST_F(StatisticsClientTest, BatchesGoInBoundedPiecesAndResumeWhereTheyStopped) {
    // A large outbox left by an earlier version that had no limit.
    auto all = numbered(std::string(400, 'e'), 0, 3000);
    std::string outbox;
    for (const auto& name : all)
        outbox += recordLine(name);
    ASSERT_GT(outbox.size(), 4 * StatisticsClient::maxBatchBytes);
    home.write("Library/Statistics/outbox.log", outbox);

    StatisticsClient client;
    client.setTimeout(5);
    std::vector<std::string> received;
    {
        EventServer flaky({200, 200, 503}); // takes two pieces, then fails
        useServer(flaky.url());
        client.sendPendingEvents();
        waitForSending(client);
        auto bodies = flaky.bodies();
        ASSERT_EQ(bodies.size(), 3u);
        for (int i = 0; i < 2; ++i) {
            auto piece = batchNames(bodies[i]);
            received.insert(received.end(), piece.begin(), piece.end());
        }
    }
    EXPECT_EQ(client.storedEvents().size(), all.size() - received.size());

    EventServer server;
    useServer(server.url());
    client.sendPendingEvents();
    waitForSending(client);
    for (auto& body : server.bodies()) {
        EXPECT_LE(body.size(), StatisticsClient::maxBatchBytes + 1024);
        auto piece = batchNames(body);
        EXPECT_FALSE(piece.empty());
        received.insert(received.end(), piece.begin(), piece.end());
    }
    EXPECT_GE(server.bodies().size(), 3u);
    EXPECT_EQ(received, all); // in order, none twice, none lost
    EXPECT_TRUE(client.storedEvents().empty());
    EXPECT_FALSE(core::FileManager::fileExists(home / "Library/Statistics/outbox.log"));
}

// A batch the server refuses for good would block every later one: it is dropped, and says so.
// A refusal worth another try keeps it.
TEST_F(StatisticsClientTest, ABatchRefusedForGoodIsDroppedWithAConsoleLine) {
    struct Case {
        int status;
        bool dropped;
    };
    for (Case c : {Case{400, true}, Case{404, true}, Case{413, true}, Case{408, false}, Case{429, false},
                   Case{500, false}}) {
        SCOPED_TRACE(c.status);
        core::FileManager::removeItem(home / "Library/Statistics");
        log.clear();
        StatisticsClient client;
        client.event("A");
        EventServer refusing(c.status);
        useServer(refusing.url());
        client.sendPendingEvents();
        waitForSending(client);
        EXPECT_EQ(refusing.bodies().size(), 1u);
        EXPECT_EQ(client.storedEvents().empty(), c.dropped);
        auto lines = log.lines();
        if (c.dropped) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], "statistics: the server refused 1 events for good (status " +
                                    std::to_string(c.status) + "); they are dropped");
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}
