#pragma once

#include "platform/core/Data.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

enum class URLRequestCachePolicy {
    UseProtocolCachePolicy,
    ReloadIgnoringLocalCacheData,
    ReturnCacheDataElseLoad,
    ReturnCacheDataDontLoad,
};

// What to load: URL, method, header fields, body, cache policy and timeout. This platform keeps
// no URL cache, so every policy loads from the network; the policy is carried for callers that
// read it back.
class URLRequest {
public:
    static constexpr double defaultTimeoutInterval = 60;
    static constexpr std::size_t defaultMaximumResponseLength = 64 * 1024 * 1024;

    explicit URLRequest(std::string url,
                        URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::UseProtocolCachePolicy,
                        double timeoutInterval = defaultTimeoutInterval);

    const std::string& url() const { return m_url; }
    void setURL(std::string url) { m_url = std::move(url); }
    URLRequestCachePolicy cachePolicy() const { return m_cachePolicy; }
    void setCachePolicy(URLRequestCachePolicy policy) { m_cachePolicy = policy; }
    double timeoutInterval() const { return m_timeoutInterval; }
    void setTimeoutInterval(double seconds) { m_timeoutInterval = seconds; }
    const std::string& httpMethod() const { return m_httpMethod; }
    void setHTTPMethod(std::string method) { m_httpMethod = std::move(method); }
    const core::Data& httpBody() const { return m_httpBody; }
    void setHTTPBody(core::Data body) { m_httpBody = std::move(body); }
    // A longer response fails the load instead of filling memory.
    std::size_t maximumResponseLength() const { return m_maximumResponseLength; }
    void setMaximumResponseLength(std::size_t length) { m_maximumResponseLength = length; }

    // Header fields in the order they were first set; names compare case-insensitively.
    const std::vector<std::pair<std::string, std::string>>& allHTTPHeaderFields() const {
        return m_headerFields;
    }
    std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const;
    // Replaces a field of the same name; none removes it. A name or value holding a line break
    // (which would smuggle further header lines into the request) is refused: answers false.
    bool setValue_forHTTPHeaderField(std::optional<std::string> value, std::string_view field);

private:
    std::string m_url;
    URLRequestCachePolicy m_cachePolicy;
    double m_timeoutInterval;
    std::string m_httpMethod = "GET";
    core::Data m_httpBody;
    std::size_t m_maximumResponseLength = defaultMaximumResponseLength;
    std::vector<std::pair<std::string, std::string>> m_headerFields;
};

} // namespace net
