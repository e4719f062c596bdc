#pragma once

#include "platform/core/NotificationCenter.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Talks to the statistics and online-parameters clients for the support library.
class TovoUmengProxy {
public:
    static std::shared_ptr<TovoUmengProxy> sharedInstance();

    TovoUmengProxy(const TovoUmengProxy&) = delete;
    TovoUmengProxy& operator=(const TovoUmengProxy&) = delete;

    void setLogEnabled(bool enabled);
    // Starts statistics (report policy 0), asks for the online parameters, then observes their
    // notification. The observer is added after the request: the client never posts inside the
    // request call, so it is in time. Every call adds one more observer, which stays.
    void startStatisticsWithAppKey_channelID(const std::string& appKey, const std::string& channelID);
    void onlineConfigCallBack(const core::Notification& notification);
    // The online parameter as the client gives it: its text, or none.
    std::optional<std::string> getConfigValueWithKey(std::string_view key);

private:
    TovoUmengProxy() = default;
};
