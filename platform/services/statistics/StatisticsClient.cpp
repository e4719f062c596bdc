#include "platform/services/statistics/StatisticsClient.h"

#include "platform/core/FileManager.h"
#include "platform/core/Home.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Path.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/services/net/HttpClient.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace statistics {

namespace {

std::optional<EventRecord> parseRecord(std::string_view line) {
    auto record = core::Json::parse(line);
    if (!record)
        return std::nullopt;
    auto field = [&](const char* key) { return record->find(key) ? record->find(key)->asString() : nullptr; };
    auto* name = field("name");
    auto* key = field("key");
    auto* channel = field("channel");
    auto* time = record->find("time");
    if (!name || !key || !channel || !time || !time->asReal())
        return std::nullopt;
    return EventRecord{*name, *time->asReal(), *key, *channel};
}

// The complete lines of a store; the text after the last newline is a torn record.
std::vector<EventRecord> parseRecords(std::string_view text) {
    std::vector<EventRecord> records;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        if (auto record = parseRecord(text.substr(start, end - start)))
            records.push_back(std::move(*record));
        start = end + 1;
    }
    return records;
}

std::vector<EventRecord> readRecords(const std::string& path, std::size_t from = 0) {
    // A store is kept within maxStoreBytes; one left over it is trimmed when next opened.
    auto data = core::FileManager::readFile(path, 2 * StatisticsClient::maxStoreBytes);
    if (!data || from >= data->size())
        return {};
    return parseRecords(data->view().substr(from));
}

std::string progressPath(const std::string& outbox) {
    return outbox + ".sent";
}

std::string identityPath(const std::string& outbox) {
    return outbox + ".id";
}

bool isIdentity(std::string_view text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The outbox's identity: read from beside it, or made and kept there before any piece goes, so
// that a resend after the process ended carries the same one. None when it cannot be kept.
std::optional<std::string> outboxIdentity(const std::string& outbox) {
    if (auto kept = core::FileManager::readFile(identityPath(outbox)); kept && isIdentity(kept->view()))
        return std::string(kept->view());
    std::uint8_t bytes[16];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        got += static_cast<std::size_t>(n);
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string identity;
    for (auto b : bytes) {
        identity += digits[b >> 4];
        identity += digits[b & 15];
    }
    if (!core::FileManager::writeAtomically(identityPath(outbox), identity.data(), identity.size()))
        return std::nullopt;
    return identity;
}

// How many bytes of the outbox the server has taken (0 when nothing was noted).
std::size_t sentBytes(const std::string& outbox) {
    auto data = core::FileManager::readFile(progressPath(outbox), 15);
    if (!data || data->empty() || data->size() > 15)
        return 0;
    std::size_t n = 0;
    for (char c : data->view()) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n;
}

ssize_t readAt(int fd, char* out, std::size_t length, std::size_t offset) {
    ssize_t n;
    do
        n = ::pread(fd, out, length, static_cast<off_t>(offset));
    while (n < 0 && errno == EINTR);
    return n;
}

// The whole records from offset on, up to limit bytes of them, and where the next piece starts.
// A record longer than limit on its own is read through and passed over, never held whole; so
// is a torn record at the end.
struct Piece {
    std::vector<EventRecord> records;
    std::size_t next = 0;
    bool atEnd = false;
};

std::optional<Piece> readPiece(int fd, std::size_t offset, std::size_t limit) {
    std::string buffer(limit, '\0');
    bool insideLongRecord = false;
    while (true) {
        ssize_t n = readAt(fd, buffer.data(), limit, offset);
        if (n < 0)
            return std::nullopt;
        std::string_view text(buffer.data(), static_cast<std::size_t>(n));
        std::size_t lastNewline = text.rfind('\n');
        Piece piece;
        if (lastNewline == std::string_view::npos) {
            if (text.size() < limit) {
                piece.next = offset + text.size(); // only a torn record is left
                piece.atEnd = true;
                return piece;
            }
            offset += text.size();
            insideLongRecord = true;
            continue;
        }
        std::size_t first = 0;
        if (insideLongRecord)
            first = text.find('\n') + 1; // the end of the long record
        piece.records = parseRecords(text.substr(first, lastNewline + 1 - first));
        piece.next = offset + lastNewline + 1;
        return piece;
    }
}

net::HttpResponse post(const std::string& server, const std::string& identity,
                       const std::vector<EventRecord>& records, double timeout,
                       const core::BackgroundTask::CancelFlag& cancelled) {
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
    request.headers.emplace_back("Idempotency-Key", identity);
    request.body = core::Data::fromString(
        core::Json::write(core::Value::Dictionary{{"id", identity}, {"events", std::move(events)}})
            .value_or("{}"));
    request.timeoutSeconds = timeout;
    request.cancelFlag = cancelled;
    request.maxResponseBytes = 64 * 1024;
    return net::HttpClient::perform(request);
}

// A status the same request will always get: sending it again cannot help.
bool refusedForGood(long status) {
    return status >= 400 && status <= 499 && status != 408 && status != 429;
}

} // namespace

struct StatisticsClient::BatchResult {
    bool complete = false; // every piece went (or was refused for good): the outbox is gone
    std::size_t sent = 0;
    std::size_t dropped = 0;
    std::string refusal; // why the dropped pieces were refused
    std::size_t failed = 0;
    std::string error;
};

// What the client and its worker share about the piece under way, so that the exit can wait for
// an answer already on its way and no new piece starts meanwhile.
struct StatisticsClient::Exchange {
    std::mutex mutex;
    std::condition_variable settled;
    bool sending = false;
    bool finishing = false;

    // Answers false once the exit has begun: no piece starts after that.
    bool begin() {
        std::lock_guard lock(mutex);
        sending = !finishing;
        return sending;
    }
    void end() {
        {
            std::lock_guard lock(mutex);
            sending = false;
        }
        settled.notify_all();
    }
    void finish(double seconds) {
        std::unique_lock lock(mutex);
        finishing = true;
        settled.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return !sending; });
    }
};

StatisticsClient::BatchResult StatisticsClient::sendBatch(const std::string& server,
                                                          const std::string& outbox, double timeout,
                                                          const core::BackgroundTask::CancelFlag& cancelled,
                                                          Exchange& exchange) {
    BatchResult result;
    int fd = ::open(outbox.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.complete = !core::FileManager::fileExists(outbox);
        return result;
    }
    auto identity = outboxIdentity(outbox);
    if (!identity) {
        ::close(fd);
        result.error = "the batch's identity cannot be kept";
        return result;
    }
    std::size_t offset = sentBytes(outbox);
    // An abandoned sending stops between pieces (and the exchange under way stops at once); what
    // was not sent stays for the next one.
    while (!cancelled->load()) {
        auto piece = readPiece(fd, offset, maxBatchBytes);
        if (!piece) {
            result.error = "the outbox cannot be read";
            break;
        }
        if (!piece->records.empty()) {
            if (!exchange.begin())
                break;
            std::string key = *identity + "-" + std::to_string(offset) + "-" + std::to_string(piece->next);
            auto response = post(server, key, piece->records, timeout, cancelled);
            if (response.ok && response.status >= 200 && response.status <= 299) {
                result.sent += piece->records.size();
            } else if (response.ok && refusedForGood(response.status)) {
                result.dropped += piece->records.size();
                result.refusal = "status " + std::to_string(response.status);
            } else {
                result.failed = piece->records.size();
                result.error = response.ok ? "status " + std::to_string(response.status) : response.error;
                break;
            }
        }
        if (piece->atEnd) {
            result.complete = true;
            break;
        }
        offset = piece->next;
        // Noted at once, so a sending cut short after this piece resumes after it.
        std::string noted = std::to_string(offset);
        core::FileManager::writeAtomically(progressPath(outbox), noted.data(), noted.size());
        exchange.end();
    }
    exchange.end();
    ::close(fd);
    // Removed here rather than on the main loop, which may already have ended at exit.
    if (result.complete) {
        core::FileManager::removeItem(outbox);
        core::FileManager::removeItem(progressPath(outbox));
        core::FileManager::removeItem(identityPath(outbox));
    }
    return result;
}

namespace {

double secondsSince1970() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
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
    // The process is ending. Once the server has taken a piece, noting it spares the next launch
    // a resend, so an answer already on its way gets a short wait; then the batch is abandoned
    // and what was not noted goes at the next sending (the server knows it by its identity).
    if (m_exchange && m_worker.isRunning())
        m_exchange->finish(exitWaitSeconds);
    m_worker.cancel();
    if (!m_pending.empty())
        writePending();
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
    if (name.empty())
        return;
    std::string record = core::Json::write(core::Value::Dictionary{{"name", name},
                                                                   {"time", secondsSince1970()},
                                                                   {"key", m_appKey},
                                                                   {"channel", m_channelId}})
                             .value_or("{}");
    record += '\n';
    if (record.size() > maxRecordBytes) {
        if (m_logEnabled)
            core::log("statistics: event name too long to record (%zu bytes)", name.size());
        return;
    }
    m_pending += record;
    if (m_pending.size() > maxPendingBytes) {
        // The oldest whole records give way, as in the store itself.
        auto from = m_pending.find('\n', m_pending.size() - maxPendingBytes - 1);
        m_pending.erase(0, from + 1);
    }
    if (writePending() && m_logEnabled)
        core::log("statistics: event %@", std::string(name));
}

bool StatisticsClient::writePending() {
    int error = 0;
    if (!openStore()) {
        error = errno;
        return m_storeLog.noteWrite(false, logPath(), error);
    }
    // Trimming drops a torn record at the end, and with it the need for a fresh line.
    bool fits = m_storeBytes + m_pending.size() + 1 <= maxStoreBytes || trimStore(m_pending.size() + 1);
    std::string afterTornRecord;
    std::string_view lines = m_pending;
    if (m_needsNewline) {
        afterTornRecord = "\n" + m_pending;
        lines = afterTornRecord;
    }
    // One write: between trims the store only grows at its end.
    std::size_t written = fits ? core::FileManager::writeAll(m_fd, lines.data(), lines.size()) : 0;
    if (fits && written == lines.size()) {
        m_pending.clear();
        m_needsNewline = false;
        m_storeBytes += written;
        m_storeLog.noteWritten();
        return true;
    }
    error = errno;
    // The whole records that went are kept; a torn one goes again on a fresh line (reopening
    // looks at how the store ends).
    std::size_t prefix = lines.size() - m_pending.size();
    std::size_t lastNewline = written > 0 ? lines.rfind('\n', written - 1) : std::string_view::npos;
    if (lastNewline != std::string_view::npos && lastNewline + 1 > prefix)
        m_pending.erase(0, lastNewline + 1 - prefix);
    closeStore();
    return m_storeLog.noteWrite(false, logPath(), error);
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
    m_storeBytes = static_cast<std::size_t>(st.st_size);
    // A store left over the limit (by an earlier version, or a limit since lowered) is brought
    // within it before anything is added.
    if (m_storeBytes > maxStoreBytes && !trimStore(0)) {
        closeStore();
        return false;
    }
    return true;
}

bool StatisticsClient::trimStore(std::size_t room) {
    // Down to three quarters, so that trimming comes once per many records, not at each one.
    std::size_t keep = std::min(maxStoreBytes * 3 / 4, maxStoreBytes - std::min(room, maxStoreBytes));
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        return false;
    std::size_t size = static_cast<std::size_t>(st.st_size);
    // The newest whole records: from the first line start at or after size - keep, up to the
    // last newline (what follows it is a torn record).
    std::size_t from = size > keep ? size - keep - 1 : 0;
    std::string tail(size - from, '\0');
    std::size_t got = 0;
    while (got < tail.size()) {
        ssize_t n = readAt(m_fd, tail.data() + got, tail.size() - got, from + got);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    std::size_t begin = 0;
    if (from > 0) {
        std::size_t newline = tail.find('\n');
        begin = newline == std::string::npos ? tail.size() : newline + 1;
    }
    std::size_t end = tail.rfind('\n');
    end = end == std::string::npos || end + 1 < begin ? begin : end + 1;
    // The kept records replace the store in one step; the store is then opened again.
    if (!core::FileManager::writeAtomically(logPath(), tail.data() + begin, end - begin))
        return false;
    int fd = ::open(logPath().c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(m_fd);
    m_fd = fd;
    m_storeBytes = end - begin;
    m_needsNewline = false;
    return true;
}

void StatisticsClient::closeStore() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_storeBytes = 0;
    m_needsNewline = false;
}

std::vector<EventRecord> StatisticsClient::storedEvents() {
    auto records = readRecords(outboxPath(), sentBytes(outboxPath()));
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
        // What was noted of an earlier outbox, and its identity, say nothing of this one: a piece
        // of it known by the old identity would be dropped as one the server holds.
        core::FileManager::removeItem(progressPath(outbox));
        core::FileManager::removeItem(identityPath(outbox));
        if (core::FileManager::fileExists(identityPath(outbox)) ||
            std::rename(log.c_str(), outbox.c_str()) != 0)
            return;
    }
    auto exchange = std::make_shared<Exchange>();
    m_exchange = exchange;
    net::HttpClient::prepare();
    m_worker.start(
        [server = *server, outbox, timeout = m_timeout,
         exchange](const core::BackgroundTask::CancelFlag& cancelled) {
            return sendBatch(server, outbox, timeout, cancelled, *exchange);
        },
        [this](auto result) { finishSending(result); });
}

void StatisticsClient::finishSending(const BatchResult& result) {
    // Events thrown away are worth a line whether or not logging is on.
    if (result.dropped > 0)
        core::log("statistics: the server refused %zu events for good (%s); they are dropped", result.dropped,
                  result.refusal);
    if (!m_logEnabled)
        return;
    if (result.sent > 0 || result.complete)
        core::log("statistics: sent %zu events", result.sent);
    if (!result.complete)
        core::log("statistics: sending %zu events failed (%s); they are kept", result.failed, result.error);
}

void StatisticsClient::resetForTesting() {
    m_worker.cancel();
    m_exchange.reset();
    closeStore();
    m_pending.clear();
    m_storeLog.reset();
    m_timeout = 20;
    m_started = false;
    m_logEnabled = false;
    m_appKey.clear();
    m_channelId.clear();
    m_policy = ReportPolicy::BatchAtLaunch;
    m_folder.clear();
}

} // namespace statistics
