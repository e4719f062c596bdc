#pragma once

#include "platform/core/BackgroundTask.h"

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
// record never rewrites the store. When the "StatisticsServer" setting names a server, the kept
// events go to it in one batch: the log is renamed to outbox.log, which a worker thread POSTs to
// <server>/events as {"events": [{"name", "time", "key", "channel"}, ...]} and which is deleted
// only once the server has answered 2xx. A failed batch waits for the next sending.
class StatisticsClient {
public:
    static constexpr const char* serverSetting = "StatisticsServer";

    static StatisticsClient& shared();

    StatisticsClient();
    // Abandons a batch under way at once; its events stay on disk for the next sending.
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

    // Every event kept on disk, oldest first (a batch under way first). A torn or broken line is
    // skipped.
    std::vector<EventRecord> storedEvents();
    // Sends the kept events when a server is configured and no batch is under way.
    void sendPendingEvents();
    bool isSending() const { return m_worker.isRunning(); }
    void setTimeout(double seconds) { m_timeout = seconds; }

    // Abandons a batch under way, closes the store and forgets the start (test isolation).
    void reset();

private:
    const std::string& folder();
    std::string logPath() { return folder() + "/events.log"; }
    std::string outboxPath() { return folder() + "/outbox.log"; }
    bool openStore();
    void closeStore();
    void finishSending(bool sent, std::size_t count, const std::string& error);

    core::BackgroundTask m_worker;
    double m_timeout = 20;

    bool m_started = false;
    bool m_logEnabled = false;
    std::string m_appKey;
    std::string m_channelId;
    ReportPolicy m_policy = ReportPolicy::BatchAtLaunch;

    std::string m_folder;
    int m_fd = -1;
    // The store ends in a torn record: the next record starts on a fresh line.
    bool m_needsNewline = false;
};

} // namespace statistics
