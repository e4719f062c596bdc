/*
 * Stores URLRequest's header fields. Names match case-insensitively, and setting a field refuses
 * line breaks, then either replaces a matching field in place or appends a new one.
 */
#include "platform/services/net/URLRequest.h"

#include <algorithm>

namespace net {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    // Folds ASCII letters only; the four-iterator std::equal also requires the two names to have
    // equal lengths.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(x) == lower(y);
    });
}

bool breaksLines(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

URLRequest::URLRequest(std::string url, URLRequestCachePolicy cachePolicy, double timeoutInterval)
    : m_url(std::move(url)), m_cachePolicy(cachePolicy), m_timeoutInterval(timeoutInterval) {}

std::optional<std::string> URLRequest::valueForHTTPHeaderField(std::string_view field) const {
    for (auto& [name, value] : m_headerFields)
        if (sameName(name, field))
            return value;
    return std::nullopt;
}

// An empty name or a name holding a colon is refused as well. Replacing keeps the spelling and
// position of the first setting: setting "Accept" and then "accept" leaves one "Accept" field with
// the new value.
bool URLRequest::setValue_forHTTPHeaderField(std::optional<std::string> value, std::string_view field) {
    if (field.empty() || breaksLines(field) || field.find(':') != std::string_view::npos ||
        (value && breaksLines(*value)))
        return false;
    auto it = std::find_if(m_headerFields.begin(), m_headerFields.end(),
                           [&](const auto& entry) { return sameName(entry.first, field); });
    // A none value for a field that is not present still answers true.
    if (!value) {
        if (it != m_headerFields.end())
            m_headerFields.erase(it);
    } else if (it != m_headerFields.end()) {
        it->second = std::move(*value);
    } else {
        m_headerFields.emplace_back(std::string(field), std::move(*value));
    }
    return true;
}

} // namespace net
