#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

// A URL reference (RFC 3986): an absolute URL such as "http://host/path?query#fragment" or
// "tencent123://response?x=1", or a relative one. Made only from well-formed text: characters
// outside the URL set (spaces, non-ASCII, control characters) must arrive percent-escaped, and
// every "%" must start an escape.
class URL {
public:
    static std::optional<URL> withString(std::string_view text);

    const std::string& absoluteString() const { return m_text; }
    // Empty for a relative reference.
    const std::string& scheme() const { return m_scheme; }
    // The host of the authority part, without user information or port; none without authority.
    const std::optional<std::string>& host() const { return m_host; }
    const std::string& path() const { return m_path; }
    // The text after "?" up to "#" (possibly empty); none when there is no "?".
    const std::optional<std::string>& query() const { return m_query; }
    const std::optional<std::string>& fragment() const { return m_fragment; }

    using QueryItems = std::vector<std::pair<std::string, std::string>>;
    // The query's name=value pairs, percent-escapes decoded ("a" alone gives an empty value); none
    // when some piece does not decode. No query gives no items.
    std::optional<QueryItems> queryItems() const;
    // The value of the first item with the name; null when there is none.
    static const std::string* queryItem(const QueryItems& items, std::string_view name);

    // Decodes %XX escapes; none when an escape is malformed or the bytes are not UTF-8.
    static std::optional<std::string> percentDecoded(std::string_view text);
    // Escapes every byte but the unreserved ones (letters, digits, "-._~"), so the text can stand
    // as a query value or a path segment.
    static std::string percentEncoded(std::string_view text);

    bool operator==(const URL& other) const { return m_text == other.m_text; }

private:
    URL() = default;

    std::string m_text;
    std::string m_scheme;
    std::optional<std::string> m_host;
    std::string m_path;
    std::optional<std::string> m_query;
    std::optional<std::string> m_fragment;
};

} // namespace core
