#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// The head of an HTTP response: where it came from, its status and its header fields.
class URLResponse {
public:
    URLResponse(std::string url, long statusCode, std::multimap<std::string, std::string> headerFields);

    const std::string& url() const { return m_url; }
    long statusCode() const { return m_statusCode; }
    // Names lower-cased.
    const std::multimap<std::string, std::string>& allHeaderFields() const { return m_headerFields; }
    std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const;
    // From Content-Length; -1 when the server did not say.
    std::int64_t expectedContentLength() const;
    // The media type of Content-Type without its parameters ("application/json").
    std::optional<std::string> mimeType() const;

private:
    std::string m_url;
    long m_statusCode;
    std::multimap<std::string, std::string> m_headerFields;
};

} // namespace net
