#pragma once

#include "platform/core/BackgroundTask.h"
#include "platform/core/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace onlineconfig {

// The online-parameters client: parameters under string keys, downloaded from the server named by
// the "OnlineConfigServer" setting and kept in Home/Library/OnlineConfig/parameters.plist.
//
// Wire format: GET <server>/config with the application key in the "X-App-Key" header; a 200
// answer carries a JSON object whose string, number and boolean members are the parameters. Any
// other answer leaves the stored parameters as they are.
//
// Every update request with a non-empty key ends with exactly one didFinishNotification, whatever
// the outcome (recent update, no server, offline, server error, garbage), posted on the main run
// loop and never inside the request call; its sender is the client and its user information the
// whole stored dictionary, or null when nothing was ever stored. The download runs on a worker
// thread of the client, one at a time; requests made while one runs share its outcome.
class OnlineConfigClient {
public:
    static constexpr const char* didFinishNotification = "OnlineConfigDidFinishedNotification";
    static constexpr const char* serverSetting = "OnlineConfigServer";

    static OnlineConfigClient& shared();

    OnlineConfigClient();
    // Abandons a running download at once (the stored parameters stay as they were).
    ~OnlineConfigClient();
    OnlineConfigClient(const OnlineConfigClient&) = delete;
    OnlineConfigClient& operator=(const OnlineConfigClient&) = delete;

    // Main thread. An empty key is ignored and brings no notification.
    void updateWithAppKey(const std::string& appKey);
    // The stored value's text form ("1" for a stored number 1), or none when the key is absent or
    // nothing is stored.
    std::optional<std::string> parameter(std::string_view key);
    std::optional<core::Value::Dictionary> storedParameters();
    bool isUpdating() const { return m_worker.isRunning(); }

    // A request within this long of the last successful download is answered from the store.
    void setRefreshInterval(double seconds) { m_refreshInterval = seconds; }
    void setTimeout(double seconds) { m_timeout = seconds; }

    // Abandons a running download, then forgets everything held in memory; notifications still
    // queued are dropped (test isolation).
    void resetForTesting();

private:
    const std::optional<core::Value::Dictionary>& parameters();
    const std::string& storePath();
    void finishUpdate(std::optional<core::Value::Dictionary> downloaded);
    void postFinishedLater();
    void postFinished();

    // Blocks queued on the main run loop hold this weakly and do nothing once it is gone.
    // Guards the notifications posted without a download.
    std::shared_ptr<int> m_lifetime;
    core::BackgroundTask m_worker;
    int m_waitingRequests = 0;
    std::optional<double> m_lastDownload;
    double m_refreshInterval = 600;
    double m_timeout = 20;

    bool m_loaded = false;
    std::string m_storePath;
    std::optional<core::Value::Dictionary> m_parameters;
};

} // namespace onlineconfig
