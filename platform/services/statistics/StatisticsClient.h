#pragma once

#include "platform/core/BackgroundTask.h"
#include "platform/core/StoreLog.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace statistics {

// When the client sends what it has recorded. Batch-at-launch (0) sends every event kept on disk
// in one batch when the client starts.
enum class ReportPolicy { BatchAtLaunch = 0 };

struct EventRecord {
    std::string name;
    double time = 0; // seconds since 1970
    std::string appKey;
    std::string channel;

    bool operator==(const EventRecord&) const = default;
};

// The usage-statistics client. Every recorded event becomes one JSON line appended to
// Home/Library/Statistics/events.log, so nothing recorded is lost when the process ends and a
// record never rewrites the store. With no server (the default) the log would grow for ever, so
// it keeps at most maxStoreBytes: when a record would pass that, the oldest whole records go
// (the newest are kept in a fresh file that replaces the log in one step), at launch too. A
// record the store cannot take (a full disk) waits in memory, up to maxPendingBytes, and goes
// with the next one that can be written; the console says so once, not at every event.
//
// When the "StatisticsServer" setting names a server, the kept events go to it: the log is
// renamed to outbox.log, which a worker thread POSTs to <server>/events as {"id", "events":
// [{"name", "time", "key", "channel"}, ...]} in pieces of at most maxBatchBytes of records, so
// memory stays small whatever the outbox holds. After each piece the server takes, how far the
// outbox has gone is noted beside it (outbox.log.sent), so a sending cut short resumes there.
// The outbox is never changed once made, so a piece is known by the outbox's identity (kept
// beside it, outbox.log.id, made before its first piece goes) and the bytes it covers: "id" and
// the Idempotency-Key header carry that, the same at every resend, so a server drops a piece it
// already holds when the process ended before the answer was noted. At exit an answer already
// on its way gets up to exitWaitSeconds. The outbox goes once every piece is through. A piece
// the server refuses for good (a 4xx status other than 408 and 429) is dropped with a console
// line, so it cannot block every later batch; any other failure stops the sending, and the rest
// waits for the next.
class StatisticsClient {
public:
    static constexpr const char* serverSetting = "StatisticsServer";
    static constexpr std::size_t maxStoreBytes = std::size_t{1} << 20;
    static constexpr std::size_t maxBatchBytes = std::size_t{256} << 10;
    // A record longer than this (an absurd event name) is not kept.
    static constexpr std::size_t maxRecordBytes = std::size_t{64} << 10;
    // Records waiting in memory for a store that cannot be written; the oldest go first.
    static constexpr std::size_t maxPendingBytes = std::size_t{256} << 10;
    // Within the app's one-second exit, with room for the rest of it.
    static constexpr double exitWaitSeconds = 0.3;

    static StatisticsClient& shared();

    StatisticsClient();
    // Waits up to exitWaitSeconds for the answer to a piece already sent, then abandons the
    // batch; what was not noted stays on disk for the next sending.
    ~StatisticsClient();
    StatisticsClient(const StatisticsClient&) = delete;
    StatisticsClient& operator=(const StatisticsClient&) = delete;

    // Main thread. Events recorded afterwards carry the key and the channel.
    void startWithAppKey(const std::string& appKey, ReportPolicy policy, const std::string& channelId);
    // One occurrence of the named event; an empty name is ignored.
    void event(std::string_view name);
    void setLogEnabled(bool enabled) { m_logEnabled = enabled; }
    bool isLogEnabled() const { return m_logEnabled; }

    bool isStarted() const { return m_started; }
    const std::string& appKey() const { return m_appKey; }
    const std::string& channelId() const { return m_channelId; }
    ReportPolicy reportPolicy() const { return m_policy; }

    // Every event kept on disk and not yet sent, oldest first (a batch under way first). A torn or
    // broken line is skipped. Events waiting in memory for the store are not among them.
    std::vector<EventRecord> storedEvents();
    // Sends the kept events when a server is configured and no batch is under way.
    void sendPendingEvents();
    bool isSending() const { return m_worker.isRunning(); }
    void setTimeout(double seconds) { m_timeout = seconds; }

    // Abandons a batch under way, closes the store and forgets the start (test isolation).
    void resetForTesting();

private:
    const std::string& folder();
    std::string logPath() { return folder() + "/events.log"; }
    std::string outboxPath() { return folder() + "/outbox.log"; }
    bool openStore();
    // Appends the records waiting in memory; those that went leave it.
    bool writePending();
    void closeStore();
    // Drops the oldest whole records (and a torn one at the end) so that room bytes more fit.
    bool trimStore(std::size_t room);
    struct BatchResult;
    struct Exchange;
    // On the worker: sends the outbox piece by piece from where the last sending stopped.
    static BatchResult sendBatch(const std::string& server, const std::string& outbox, double timeout,
                                 const core::BackgroundTask::CancelFlag& cancelled, Exchange& exchange);
    void finishSending(const BatchResult& result);

    core::BackgroundTask m_worker;
    std::shared_ptr<Exchange> m_exchange;
    double m_timeout = 20;

    bool m_started = false;
    bool m_logEnabled = false;
    std::string m_appKey;
    std::string m_channelId;
    ReportPolicy m_policy = ReportPolicy::BatchAtLaunch;

    std::string m_folder;
    int m_fd = -1;
    std::size_t m_storeBytes = 0;
    // The store ends in a torn record: the next record starts on a fresh line.
    bool m_needsNewline = false;
    std::string m_pending;
    core::StoreLog m_storeLog{"statistics", "events are kept in memory and written with the next one"};
};

} // namespace statistics
