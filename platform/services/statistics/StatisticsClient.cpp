#include "platform/services/statistics/StatisticsClient.h"

#include "platform/core/FileManager.h"
#include "platform/core/Home.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Path.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/services/net/HttpClient.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace statistics {

namespace {

// The complete lines of a store; the text after the last newline is a torn record.
std::vector<EventRecord> parseRecords(std::string_view text) {
    std::vector<EventRecord> records;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        auto line = core::Json::parse(text.substr(start, end - start));
        start = end + 1;
        if (!line)
            continue;
        auto field = [&](const char* key) { return line->find(key) ? line->find(key)->asString() : nullptr; };
        auto* name = field("name");
        auto* key = field("key");
        auto* channel = field("channel");
        auto* time = line->find("time");
        if (!name || !key || !channel || !time || !time->asReal())
            continue;
        records.push_back({*name, *time->asReal(), *key, *channel});
    }
    return records;
}

std::vector<EventRecord> readRecords(const std::string& path) {
    auto data = core::FileManager::readFile(path);
    return data ? parseRecords(data->view()) : std::vector<EventRecord>{};
}

struct BatchResult {
    bool sent = false;
    std::size_t count = 0;
    std::string error;
};

BatchResult sendBatch(const std::string& server, const std::string& outbox, double timeout,
                      const core::BackgroundTask::CancelFlag& cancelled) {
    BatchResult result;
    auto records = readRecords(outbox);
    result.count = records.size();
    if (records.empty()) {
        result.sent = true; // nothing readable to send; the file can go
        return result;
    }
    core::Value::Array events;
    for (auto& r : records)
        events.push_back(core::Value::Dictionary{
            {"name", r.name}, {"time", r.time}, {"key", r.appKey}, {"channel", r.channel}});
    net::HttpRequest request;
    request.url = server;
    while (!request.url.empty() && request.url.back() == '/')
        request.url.pop_back();
    request.url += "/events";
    request.method = "POST";
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = core::Data::fromString(
        core::Json::write(core::Value::Dictionary{{"events", std::move(events)}}).value_or("{}"));
    request.timeoutSeconds = timeout;
    request.cancelFlag = cancelled;
    request.maxResponseBytes = 64 * 1024;
    auto response = net::HttpClient::perform(request);
    if (!response.ok)
        result.error = response.error;
    else if (response.status < 200 || response.status > 299)
        result.error = "status " + std::to_string(response.status);
    else
        result.sent = true;
    return result;
}

double secondsSince1970() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

StatisticsClient& StatisticsClient::shared() {
    // The run loop outlives the client, so a batch finishing at exit still has a loop to post to.
    core::RunLoop::main();
    static StatisticsClient client;
    return client;
}

StatisticsClient::StatisticsClient() = default;

StatisticsClient::~StatisticsClient() {
    // A batch under way is abandoned: its outbox stays on disk and goes at the next sending.
    m_worker.cancel();
    closeStore();
}

void StatisticsClient::startWithAppKey(const std::string& appKey, ReportPolicy policy,
                                       const std::string& channelId) {
    m_appKey = appKey;
    m_channelId = channelId;
    m_policy = policy;
    m_started = true;
    if (m_logEnabled)
        core::log("statistics: started for channel %@", channelId);
    if (policy == ReportPolicy::BatchAtLaunch)
        sendPendingEvents();
}

void StatisticsClient::event(std::string_view name) {
    if (name.empty() || !openStore())
        return;
    std::string line = m_needsNewline ? "\n" : "";
    line += core::Json::write(core::Value::Dictionary{{"name", name},
                                                      {"time", secondsSince1970()},
                                                      {"key", m_appKey},
                                                      {"channel", m_channelId}})
                .value_or("{}");
    line += '\n';
    // One write per record: the store only ever grows at its end.
    if (!writeAll(m_fd, line)) {
        // Reopening checks again whether the store ends mid-record.
        closeStore();
        if (m_logEnabled)
            core::log("statistics: could not record event %@", std::string(name));
        return;
    }
    m_needsNewline = false;
    if (m_logEnabled)
        core::log("statistics: event %@", std::string(name));
}

const std::string& StatisticsClient::folder() {
    if (m_folder.empty()) {
        m_folder = core::Path::appendingComponent(core::Home::libraryDirectory(), "Statistics");
        core::FileManager::createDirectories(m_folder);
    }
    return m_folder;
}

bool StatisticsClient::openStore() {
    if (m_fd >= 0)
        return true;
    std::string path = logPath();
    m_fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        // The folder may have gone away under us; look it up again next time.
        m_folder.clear();
        return false;
    }
    struct stat st {};
    char last = '\n';
    m_needsNewline = ::fstat(m_fd, &st) == 0 && st.st_size > 0 &&
                     ::pread(m_fd, &last, 1, st.st_size - 1) == 1 && last != '\n';
    return true;
}

void StatisticsClient::closeStore() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_needsNewline = false;
}

std::vector<EventRecord> StatisticsClient::storedEvents() {
    auto records = readRecords(outboxPath());
    auto recent = readRecords(logPath());
    records.insert(records.end(), recent.begin(), recent.end());
    return records;
}

void StatisticsClient::sendPendingEvents() {
    if (isSending())
        return;
    auto server = core::Settings::string(serverSetting);
    if (!server || server->empty())
        return;
    std::string outbox = outboxPath();
    // A batch the server did not take goes again, before anything newer.
    if (!core::FileManager::fileExists(outbox)) {
        std::string log = logPath();
        if (!core::FileManager::fileExists(log))
            return;
        closeStore();
        if (std::rename(log.c_str(), outbox.c_str()) != 0)
            return;
    }
    m_worker.start(
        [server = *server, outbox, timeout = m_timeout](const core::BackgroundTask::CancelFlag& cancelled) {
            return sendBatch(server, outbox, timeout, cancelled);
        },
        [this](auto result) { finishSending(result.sent, result.count, result.error); });
}

void StatisticsClient::finishSending(bool sent, std::size_t count, const std::string& error) {
    if (sent)
        core::FileManager::removeItem(outboxPath());
    if (!m_logEnabled)
        return;
    if (sent)
        core::log("statistics: sent %zu events", count);
    else
        core::log("statistics: sending %zu events failed (%s); they are kept", count, error);
}

void StatisticsClient::reset() {
    m_worker.cancel();
    closeStore();
    m_timeout = 20;
    m_started = false;
    m_logEnabled = false;
    m_appKey.clear();
    m_channelId.clear();
    m_policy = ReportPolicy::BatchAtLaunch;
    m_folder.clear();
}

} // namespace statistics
