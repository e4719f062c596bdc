#pragma once

#include "platform/services/net/URL.h"
#include "platform/services/wechat/SendMessageRequest.h"
#include "platform/services/wechat/TextResponse.h"

#include <optional>
#include <string>
#include <vector>

namespace wechat {

// What WeChat's side knows, shared by Api and Peer (not part of the client's interface).
struct PeerState {
    // Set by tests; none: the "WeChatInstalled" setting decides (off when absent).
    std::optional<bool> installed;
    std::optional<bool> apiSupported;
    std::optional<std::string> appId;
    std::vector<SendMessageRequest> outbox;
    std::vector<TextResponse> responses;
    int openCount = 0;

    static PeerState& shared();
    // Whether the running app's settings make this the user's WeChat: installed, supporting the
    // interface, keeping what it takes in the home's outbox and returning to the app by itself.
    static bool standsInForInstalledApp();
    bool isInstalled() const { return installed.value_or(standsInForInstalledApp()); }
    bool isApiSupported() const { return apiSupported.value_or(standsInForInstalledApp()); }
    // Whether WeChat would take a message or an answer now.
    bool accepts() const { return appId && isInstalled() && isApiSupported(); }
    // Whether the URL is "<registered appid>://<host>" with no path or fragment; schemes and
    // hosts compare without regard to case, as URLs do.
    bool isAppUrl(const net::URL& url, std::string_view host) const;
    // WeChat takes a message, takes an answer or is opened, and comes to the front.
    void takeMessage(const SendMessageRequest& request);
    void takeResponse(const TextResponse& response);
    void open();

private:
    // The app goes to the background; standing in for the installed app, WeChat comes back a
    // moment later with the URL.
    void comeForward(const std::optional<std::string>& returnUrl);
};

} // namespace wechat
