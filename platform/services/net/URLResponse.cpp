/*
 * Reads the header fields of a response head. Their names are stored lower-cased, so each queried
 * name is lower-cased to match.
 */
#include "platform/services/net/URLResponse.h"

#include "platform/core/Strings.h"

#include <charconv>

namespace net {

URLResponse::URLResponse(std::string url, long statusCode,
                         std::multimap<std::string, std::string> headerFields)
    : m_url(std::move(url)), m_statusCode(statusCode), m_headerFields(std::move(headerFields)) {}

std::optional<std::string> URLResponse::valueForHTTPHeaderField(std::string_view field) const {
    // Lower-casing the query lets "Content-Type" find the stored "content-type".
    auto it = m_headerFields.find(core::Strings::lowercase(field));
    if (it == m_headerFields.end())
        return std::nullopt;
    return it->second;
}

std::int64_t URLResponse::expectedContentLength() const {
    auto text = valueForHTTPHeaderField("content-length");
    auto length = text ? core::Strings::parseInteger<std::int64_t>(*text) : std::nullopt;
    // A missing, unparsable or negative Content-Length gives -1.
    return length && *length >= 0 ? *length : -1;
}

std::optional<std::string> URLResponse::mimeType() const {
    auto type = valueForHTTPHeaderField("content-type");
    if (!type)
        return std::nullopt;
    // Cuts at the first ';', trims trailing spaces and tabs, and lower-cases the rest: "Text/HTML
    // ; charset=utf-8" gives "text/html".
    std::string media = type->substr(0, type->find(';'));
    while (!media.empty() && (media.back() == ' ' || media.back() == '\t'))
        media.pop_back();
    return core::Strings::lowercase(media);
}

} // namespace net
