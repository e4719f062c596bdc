#include "platform/services/onlineconfig/OnlineConfigClient.h"

#include "platform/core/FileManager.h"
#include "platform/core/Home.h"
#include "platform/core/Json.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Path.h"
#include "platform/core/PropertyList.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/services/net/HttpClient.h"

namespace onlineconfig {

using core::Value;

namespace {

// A few parameters, as the server sent them.
constexpr std::size_t storeFileLimit = std::size_t{1} << 20;

// Parameters are a handful of short strings; anything bigger is not an answer of ours.
constexpr std::size_t maxAnswerBytes = 1024 * 1024;

// The parameters of a 200 answer: the object's strings, numbers and booleans. None for anything
// else, so a broken answer never replaces what is stored.
std::optional<Value::Dictionary> parseAnswer(const net::HttpResponse& response) {
    if (!response.ok || response.status != 200)
        return std::nullopt;
    auto json = core::Json::parse(response.body.view());
    if (!json || !json->isDictionary())
        return std::nullopt;
    Value::Dictionary parameters;
    for (auto& [key, value] : *json->asDictionary()) {
        if (value.isString() || value.isNumber())
            parameters.emplace(key, value);
        // null, arrays and objects are not parameters
    }
    return parameters;
}

std::optional<Value::Dictionary> download(const std::string& server, const std::string& appKey,
                                          double timeout, const std::string& storePath,
                                          const core::BackgroundTask::CancelFlag& cancelled) {
    net::HttpRequest request;
    request.url = server;
    while (!request.url.empty() && request.url.back() == '/')
        request.url.pop_back();
    request.url += "/config";
    request.headers.emplace_back("X-App-Key", appKey);
    request.headers.emplace_back("Accept", "application/json");
    request.timeoutSeconds = timeout;
    request.maxResponseBytes = maxAnswerBytes;
    request.cancelFlag = cancelled;
    auto parameters = parseAnswer(net::HttpClient::perform(request));
    // An abandoned download leaves the store alone.
    if (parameters && !cancelled->load()) {
        core::FileManager::createDirectories(core::Path::deletingLastComponent(storePath));
        // A failed write keeps the old file; this run still uses what arrived.
        core::PropertyList::writeFile(storePath, Value(*parameters));
    }
    return parameters;
}

std::string textForm(const Value& value) {
    if (auto* s = value.asString())
        return *s;
    return value.description();
}

} // namespace

OnlineConfigClient& OnlineConfigClient::shared() {
    // The run loop outlives the client, so a download finishing at exit still has a loop to post to.
    core::RunLoop::main();
    static OnlineConfigClient client;
    return client;
}

OnlineConfigClient::OnlineConfigClient() : m_lifetime(std::make_shared<int>(0)) {}

OnlineConfigClient::~OnlineConfigClient() = default;

void OnlineConfigClient::updateWithAppKey(const std::string& appKey) {
    if (appKey.empty())
        return;
    double now = core::RunLoop::main().now();
    if (m_lastDownload && now - *m_lastDownload < m_refreshInterval) {
        postFinishedLater();
        return;
    }
    if (isUpdating()) {
        ++m_waitingRequests;
        return;
    }
    auto server = core::Settings::string(serverSetting);
    if (!server || server->empty()) {
        postFinishedLater();
        return;
    }
    m_waitingRequests = 1;
    net::HttpClient::prepare();
    m_worker.start(
        [server = *server, appKey, timeout = m_timeout,
         path = storePath()](const core::BackgroundTask::CancelFlag& cancelled) {
            return download(server, appKey, timeout, path, cancelled);
        },
        [this](auto downloaded) { finishUpdate(std::move(downloaded)); });
}

void OnlineConfigClient::finishUpdate(std::optional<Value::Dictionary> downloaded) {
    if (downloaded) {
        m_parameters = std::move(downloaded);
        m_loaded = true;
        m_lastDownload = core::RunLoop::main().now();
    }
    int requests = m_waitingRequests;
    m_waitingRequests = 0;
    // Already on the main loop, outside any request call.
    for (int i = 0; i < requests; ++i)
        postFinished();
}

void OnlineConfigClient::postFinishedLater() {
    std::weak_ptr<int> alive = m_lifetime;
    core::RunLoop::main().post([this, alive] {
        if (alive.lock())
            postFinished();
    });
}

void OnlineConfigClient::postFinished() {
    auto& stored = parameters();
    core::NotificationCenter::defaultCenter().post(didFinishNotification, this,
                                                   stored ? Value(*stored) : Value());
}

const std::string& OnlineConfigClient::storePath() {
    if (m_storePath.empty())
        m_storePath = core::Path::appendingComponent(
            core::Path::appendingComponent(core::Home::libraryDirectory(), "OnlineConfig"),
            "parameters.plist");
    return m_storePath;
}

const std::optional<Value::Dictionary>& OnlineConfigClient::parameters() {
    if (!m_loaded) {
        // A broken file reads as nothing stored; the next download replaces it.
        m_parameters = core::PropertyList::readDictionary(storePath(), storeFileLimit);
        m_loaded = true;
    }
    return m_parameters;
}

std::optional<std::string> OnlineConfigClient::parameter(std::string_view key) {
    auto& stored = parameters();
    if (!stored)
        return std::nullopt;
    auto it = stored->find(key);
    if (it == stored->end())
        return std::nullopt;
    return textForm(it->second);
}

std::optional<Value::Dictionary> OnlineConfigClient::storedParameters() {
    return parameters();
}

void OnlineConfigClient::resetForTesting() {
    m_worker.cancel();
    m_lifetime = std::make_shared<int>(0);
    m_waitingRequests = 0;
    m_lastDownload.reset();
    m_refreshInterval = 600;
    m_timeout = 20;
    m_loaded = false;
    m_storePath.clear();
    m_parameters.reset();
}

} // namespace onlineconfig
