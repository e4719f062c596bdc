// The exchange with the feedback server. Every request carries the application key in the
// "X-App-Key" header; 2xx means done.
//
//   POST <server>/feedback/pictures/<pic_id>   the picture's bytes, before the entry that shows it
//   POST <server>/feedback/voices/<audio_id>   the Ogg Opus file, before its entry
//   POST <server>/feedback/messages            {"user_id", "reply_id", "created_at", "content",
//                                               "pic_id", "audio_id", "audio_length"}
//   GET  <server>/feedback/replies?user_id=..  [{"reply_id", "created_at", "content", "pic_id"}]
//   GET  <server>/feedback/pictures/<pic_id>   a reply's picture
//
// Pending entries go oldest first and the first failure stops the round, so the server sees them
// in order; what did not go stays pending for the next round.

#include "platform/core/FileManager.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/services/feedback/FeedbackClient.h"
#include "platform/services/net/HttpClient.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace feedback {

using core::Value;

// Carries a round's outcome from the worker to finishSync: the sent reply ids, newly fetched
// replies, the count of pictures saved, and the error (empty when there is none).
struct FeedbackClient::SyncResult {
    std::vector<std::string> sent; // reply ids the server took
    std::vector<Value::Dictionary> replies;
    std::size_t pictures = 0;
    std::string error;
};

namespace {

// The reply list may be up to 4 MiB. Other answers default to 64 KiB.
constexpr std::size_t maxRepliesBytes = 4 * 1024 * 1024;

// A copy of everything the worker needs, taken on the calling side, so the worker reads none of
// the client's state.
struct SyncJob {
    std::string server;
    std::string appKey;
    std::string userId;
    double timeout = 20;
    std::string picturesFolder;
    std::string voicesFolder;
    std::vector<Value::Dictionary> pending;
    std::set<std::string> knownReplies;
    std::vector<std::string> replyPictures; // those of replies already held, in case one is missing
    core::BackgroundTask::CancelFlag cancelled;

    // A job with no flag never counts as cancelled.
    bool isCancelled() const { return cancelled && cancelled->load(); }
};

// Null when the key is absent or its value answers no string.
const std::string* stringAt(const Value::Dictionary& entry, std::string_view key) {
    auto it = entry.find(key);
    return it == entry.end() ? nullptr : it->second.asString();
}

// Sends requests with the job's server, key, timeout and cancel flag, and remembers the latest
// error. It holds the job by reference, so the job must outlive it.
class Exchange {
public:
    explicit Exchange(const SyncJob& job) : m_job(job) {}

    // True when the exchange completed with a 2xx status; the error says why not otherwise.
    bool perform(const std::string& method, const std::string& path, core::Data body, const char* contentType,
                 core::Data* answer = nullptr, std::size_t maxAnswer = 64 * 1024) {
        net::HttpRequest request;
        request.url = m_job.server;
        // Trailing slashes are stripped so that "server/" plus "/feedback/messages" gives
        // "server/feedback/messages" with a single slash.
        while (!request.url.empty() && request.url.back() == '/')
            request.url.pop_back();
        request.url += path;
        request.method = method;
        request.headers.emplace_back("X-App-Key", m_job.appKey);
        if (contentType)
            request.headers.emplace_back("Content-Type", contentType);
        request.body = std::move(body);
        request.timeoutSeconds = m_job.timeout;
        request.maxResponseBytes = maxAnswer;
        request.cancelFlag = m_job.cancelled;
        auto response = net::HttpClient::perform(request);
        if (!response.ok) {
            m_error = response.error;
            return false;
        }
        // For example, a 404 answer fails with the error "status 404".
        if (response.status < 200 || response.status > 299) {
            m_error = "status " + std::to_string(response.status);
            return false;
        }
        // The answer is filled only on success.
        if (answer)
            *answer = response.body;
        return true;
    }

    void fail(std::string why) { m_error = std::move(why); }
    const std::string& error() const { return m_error; }

private:
    const SyncJob& m_job;
    std::string m_error;
};

// Copies only the server's fields, so local keys such as "type" and "state" never leave.
// created_at goes only as an integer and audio_length only as a real, as asInteger and asReal
// answer them.
Value::Dictionary messageFields(const Value::Dictionary& entry, const std::string& userId) {
    Value::Dictionary message{{"user_id", userId}};
    for (const char* key : {"reply_id", "content", "pic_id", "audio_id"})
        if (auto* text = stringAt(entry, key))
            message[key] = *text;
    if (auto it = entry.find("created_at"); it != entry.end() && it->second.asInteger())
        message["created_at"] = *it->second.asInteger();
    if (auto it = entry.find("audio_length"); it != entry.end() && it->second.asReal())
        message["audio_length"] = *it->second.asReal();
    return message;
}

// Uploads the entry's picture, then its voice, then the message, so the server holds the files
// before the entry that names them. A file that cannot be read within its size limit is skipped,
// and the message still goes. A failed upload stops the entry.
bool sendEntry(Exchange& exchange, const SyncJob& job, const Value::Dictionary& entry) {
    auto* picture = stringAt(entry, "pic_id");
    if (picture && FeedbackClient::isIdentifier(*picture)) {
        if (auto bytes = core::FileManager::readFile(job.picturesFolder + "/" + *picture,
                                                     FeedbackClient::maxPictureBytes))
            if (!exchange.perform("POST", "/feedback/pictures/" + *picture, *bytes,
                                  "application/octet-stream"))
                return false;
    }
    auto* voice = stringAt(entry, "audio_id");
    if (voice && FeedbackClient::isIdentifier(*voice)) {
        if (auto bytes = core::FileManager::readFile(job.voicesFolder + "/" + *voice + ".opus",
                                                     FeedbackClient::maxVoiceBytes))
            if (!exchange.perform("POST", "/feedback/voices/" + *voice, *bytes, "audio/ogg"))
                return false;
    }
    // If the fields cannot be written as JSON, an empty object is sent.
    auto body = core::Json::write(messageFields(entry, job.userId)).value_or("{}");
    return exchange.perform("POST", "/feedback/messages", core::Data::fromString(body), "application/json");
}

// A reply as the conversation keeps it; none for one of the wrong shape.
std::optional<Value::Dictionary> replyEntry(const Value& reply) {
    auto* fields = reply.asDictionary();
    if (!fields)
        return std::nullopt;
    Value::Dictionary entry{{"type", "dev_reply"}};
    auto* id = reply.find("reply_id");
    // reply_id is kept as a string of 1 to 128 characters, and an integer id is stored as its
    // description. Any other id drops the reply.
    if (id && id->asString() && !id->asString()->empty() && id->asString()->size() <= 128)
        entry["reply_id"] = *id->asString();
    else if (id && id->type() == Value::Type::Integer)
        entry["reply_id"] = id->description();
    else
        return std::nullopt;
    auto* created = reply.find("created_at");
    // created_at must be numeric with magnitude at most 1e15, and NaN fails that test. It is
    // stored truncated toward zero, so 1.9 becomes 1.
    if (!created || (created->type() != Value::Type::Integer && created->type() != Value::Type::Real) ||
        !(std::fabs(*created->asReal()) <= 1e15))
        return std::nullopt;
    entry["created_at"] = static_cast<std::int64_t>(*created->asReal());
    if (auto* content = stringAt(*fields, "content"))
        entry["content"] = *content;
    // A picture identifier that could name anything but a file of our folder is dropped.
    if (auto* picture = stringAt(*fields, "pic_id"); picture && FeedbackClient::isIdentifier(*picture))
        entry["pic_id"] = *picture;
    // A reply with neither text nor an acceptable picture is dropped.
    if (!entry.count("content") && !entry.count("pic_id"))
        return std::nullopt;
    return entry;
}

void fetchReplies(Exchange& exchange, const SyncJob& job, std::vector<Value::Dictionary>& replies,
                  std::vector<std::string>& pictures) {
    core::Data answer;
    // The user id is appended to the query as it stands.
    if (!exchange.perform("GET", "/feedback/replies?user_id=" + job.userId, {}, nullptr, &answer,
                          maxRepliesBytes))
        return;
    auto json = core::Json::parse(answer.view());
    if (!json || !json->isArray()) {
        exchange.fail("the replies are not a JSON array");
        return;
    }
    // Seeding with the replies already held skips those, and a repeated id within one answer keeps
    // only its first occurrence.
    std::set<std::string> seen = job.knownReplies;
    for (auto& reply : *json->asArray()) {
        auto entry = replyEntry(reply);
        if (!entry || !seen.insert(*(*entry)["reply_id"].asString()).second)
            continue;
        if (auto* picture = stringAt(*entry, "pic_id"))
            pictures.push_back(*picture);
        replies.push_back(std::move(*entry));
    }
}

} // namespace

// Does nothing without an application key or a non-empty server setting.
void FeedbackClient::synchronize() {
    if (m_appKey.empty())
        return;
    // A call made during a round only asks for another round. Any number of such calls lead to one
    // more round.
    if (isSynchronizing()) {
        m_syncAgain = true;
        return;
    }
    auto server = core::Settings::string(serverSetting);
    if (!server || server->empty())
        return;
    SyncJob job;
    job.server = *server;
    job.appKey = m_appKey;
    job.userId = userId();
    job.timeout = m_timeout;
    job.picturesFolder = picturesFolder();
    job.voicesFolder = voicesFolder();
    // Replies already held give known ids and pictures. Pending entries that have a reply_id are
    // queued in conversation order.
    for (auto& entry : conversation()) {
        auto* fields = entry.asDictionary();
        auto* type = stringAt(*fields, "type");
        auto* state = stringAt(*fields, "state");
        auto* id = stringAt(*fields, "reply_id");
        if (type && *type == "dev_reply") {
            if (id)
                job.knownReplies.insert(*id);
            if (auto* picture = stringAt(*fields, "pic_id"))
                job.replyPictures.push_back(*picture);
        } else if (state && *state == "pending" && id) {
            job.pending.push_back(*fields);
        }
    }
    core::FileManager::createDirectories(job.picturesFolder);
    net::HttpClient::prepare();
    // The first closure does the round with its own copy of the job. Its result is handed to
    // finishSync through the second.
    m_worker.start(
        [job = std::move(job)](const core::BackgroundTask::CancelFlag& cancelled) mutable {
            // Abandoned (the client has gone, the process is ending): what was not sent stays
            // pending on disk, and nothing more is written from here.
            job.cancelled = cancelled;
            SyncResult result;
            Exchange exchange(job);
            bool delivered = true;
            // The first failure stops the round, and the entries after it stay pending.
            for (auto& entry : job.pending) {
                if (!sendEntry(exchange, job, entry)) {
                    delivered = false;
                    break;
                }
                // Every queued entry has a reply_id, so this dereference always has a string.
                result.sent.push_back(*stringAt(entry, "reply_id"));
            }
            std::vector<std::string> pictures = job.replyPictures;
            // Replies are fetched only once every pending entry has gone.
            if (delivered)
                fetchReplies(exchange, job, result.replies, pictures);
            // The error is taken before picture downloads, so a failed picture does not mark the
            // round as failed.
            result.error = exchange.error();
            if (result.error.empty()) {
                // This list includes the pictures of replies already held, so one missing from
                // disk is fetched again.
                for (auto& picture : pictures) {
                    if (job.isCancelled())
                        break;
                    std::string path = job.picturesFolder + "/" + picture;
                    core::Data bytes;
                    // Skips ids that are not plain identifiers, files already present, and failed
                    // downloads.
                    if (!FeedbackClient::isIdentifier(picture) || core::FileManager::fileExists(path) ||
                        !exchange.perform("GET", "/feedback/pictures/" + picture, {}, nullptr, &bytes,
                                          FeedbackClient::maxPictureBytes))
                        continue;
                    // Cancellation is checked again so nothing is written after the round is
                    // abandoned.
                    if (!bytes.empty() && !job.isCancelled() &&
                        core::FileManager::writeAtomically(path, bytes))
                        ++result.pictures;
                }
            }
            return result;
        },
        [this](SyncResult result) { finishSync(std::move(result)); });
}

// Runs load before touching the conversation, then marks sent entries and adds new replies.
void FeedbackClient::finishSync(SyncResult&& result) {
    load();
    std::set<std::string> sent(result.sent.begin(), result.sent.end());
    std::set<std::string> held;
    bool changed = false;
    for (auto& entry : m_conversation) {
        auto* fields = entry.asDictionary();
        auto* id = stringAt(*fields, "reply_id");
        auto* state = stringAt(*fields, "state");
        // Only pending entries the server took become sent. The rest stay pending for the next
        // round.
        if (id && state && *state == "pending" && sent.count(*id)) {
            (*fields)["state"] = "sent";
            changed = true;
        }
        auto* type = stringAt(*fields, "type");
        if (id && type && *type == "dev_reply")
            held.insert(*id);
    }
    std::size_t added = 0;
    for (auto& reply : result.replies) {
        // A reply the conversation already holds is skipped.
        if (!held.insert(*reply["reply_id"].asString()).second)
            continue;
        insertEntry(Value(std::move(reply)));
        ++added;
    }
    // Saves only when something changed.
    if (changed || added)
        save();
    if (m_logEnabled) {
        if (result.error.empty())
            core::log("feedback: %zu messages sent, %zu replies received", result.sent.size(), added);
        else
            core::log("feedback: synchronising failed (%s); %zu messages sent", result.error,
                      result.sent.size());
    }
    // A request made during this round starts a fresh round now.
    if (m_syncAgain) {
        m_syncAgain = false;
        synchronize();
    }
}

} // namespace feedback
