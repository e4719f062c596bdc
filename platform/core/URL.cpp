/*
 * Parses a URL reference by first checking every character and then peeling pieces off the text.
 * The fragment comes after the first '#', the query after the first '?', the scheme before a colon
 * that precedes any slash, and the authority after "//" up to the next slash; the rest is the
 * path. Text with characters outside the URL set, or a '%' not followed by two hex digits, is
 * refused before any splitting. Square brackets are accepted only around an IP-literal host.
 * queryItems and the percent helpers work on the stored pieces and rely on Strings for escaping
 * and the UTF-8 check.
 */
#include "platform/core/URL.h"

#include "platform/core/Strings.h"

#include <cstring>

namespace core {

namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Unreserved and reserved characters; "%" is checked separately, "[" and "]" belong to hosts.
bool isUrlCharacter(char c) {
    // c != 0 keeps strchr from matching the string's terminating NUL.
    return isAlpha(c) || isDigit(c) || (c != 0 && std::strchr("-._~:/?#@!$&'()*+,;=", c) != nullptr);
}

bool isValidScheme(std::string_view s) {
    // A scheme starts with a letter followed by letters, digits, '+', '-' or '.', so "svn+ssh"
    // passes and "1x" does not.
    if (s.empty() || !isAlpha(s[0]))
        return false;
    for (char c : s)
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    return true;
}

// Splits "user@host:port" and answers the host; none when the port is not a number or brackets
// appear anywhere but around an IP literal.
std::optional<std::string> hostOfAuthority(std::string_view authority) {
    // The last '@' ends user information, so the host never contains '@'; brackets in the user
    // part are refused.
    if (auto at = authority.rfind('@'); at != std::string_view::npos) {
        if (authority.substr(0, at).find_first_of("[]") != std::string_view::npos)
            return std::nullopt;
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority, port;
    // An IP literal keeps its brackets in the host: "[::1]:8080" gives host "[::1]" and port
    // "8080". Anything but ':' after ']' is refused.
    if (!authority.empty() && authority[0] == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos ||
            authority.substr(1, close - 1).find('[') != std::string_view::npos)
            return std::nullopt;
        host = authority.substr(0, close + 1);
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty() && rest[0] != ':')
            return std::nullopt;
        port = rest.empty() ? rest : rest.substr(1);
    } else {
        auto colon = authority.find(':');
        host = authority.substr(0, colon);
        // Without brackets the first colon splits host and port, so "h:80" gives "h". "h:" leaves
        // an empty port, which passes the digit check.
        port = colon == std::string_view::npos ? std::string_view() : authority.substr(colon + 1);
    }
    // Brackets left anywhere else, as in "a[b" or "h:[1]", fail here.
    if (port.find_first_of("[]") != std::string_view::npos ||
        (host.substr(0, 1) != "[" && host.find_first_of("[]") != std::string_view::npos))
        return std::nullopt;
    for (char c : port)
        if (!isDigit(c))
            return std::nullopt;
    return std::string(host);
}

} // namespace

std::optional<URL> URL::withString(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // The escape must fit inside the text, so "%4" at the end is refused.
            if (i + 2 >= text.size() || core::Strings::hexDigitValue(text[i + 1]) < 0 ||
                core::Strings::hexDigitValue(text[i + 2]) < 0)
                return std::nullopt;
            i += 2;
        } else if (!isUrlCharacter(c) && c != '[' && c != ']') {
            return std::nullopt;
        }
    }

    URL url;
    url.m_text = std::string(text);
    std::string_view rest = text;
    // The fragment is split off first, so a '?' inside it stays in the fragment: "p#a?b" has no
    // query.
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        std::string_view fragment = rest.substr(hash + 1);
        if (fragment.find('#') != std::string_view::npos)
            return std::nullopt;
        url.m_fragment = std::string(fragment);
        rest = rest.substr(0, hash);
    }
    if (auto question = rest.find('?'); question != std::string_view::npos) {
        url.m_query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    auto colon = rest.find(':');
    // find('/') is npos when there is no slash, so a colon anywhere then marks a scheme:
    // "mailto:x" gets scheme "mailto". In "a/b:c" the colon follows a slash and the whole text is
    // a path.
    if (colon != std::string_view::npos && colon < rest.find('/')) {
        // A colon before the first slash can only end a scheme.
        if (!isValidScheme(rest.substr(0, colon)))
            return std::nullopt;
        url.m_scheme = std::string(rest.substr(0, colon));
        rest.remove_prefix(colon + 1);
    }
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        auto slash = rest.find('/');
        auto host = hostOfAuthority(rest.substr(0, slash));
        if (!host)
            return std::nullopt;
        url.m_host = std::move(host);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    url.m_path = std::string(rest);
    // Brackets were let through the character scan only for the host, so any left in path, query
    // or fragment refuse the whole text.
    auto bracketed = [](std::string_view s) { return s.find_first_of("[]") != std::string_view::npos; };
    if (bracketed(url.m_path) || (url.m_query && bracketed(*url.m_query)) ||
        (url.m_fragment && bracketed(*url.m_fragment)))
        return std::nullopt;
    return url;
}

std::optional<URL::QueryItems> URL::queryItems() const {
    QueryItems items;
    // No '?' and a bare "x?" both give an empty list, not none.
    if (!m_query || m_query->empty())
        return items;
    std::string_view query = *m_query;
    while (true) {
        auto amp = query.find('&');
        std::string_view piece = query.substr(0, amp);
        // The first '=' splits name from value: "x=y=z" gives name "x" and value "y=z". "a=1&&b"
        // gives ("a","1"), ("",""), ("b","").
        auto eq = piece.find('=');
        // '+' is not turned into a space; only %XX escapes are decoded, and one bad piece makes
        // the whole result none.
        auto name = percentDecoded(piece.substr(0, eq));
        auto value = percentDecoded(eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1));
        if (!name || !value)
            return std::nullopt;
        items.emplace_back(std::move(*name), std::move(*value));
        if (amp == std::string_view::npos)
            return items;
        query.remove_prefix(amp + 1);
    }
}

std::optional<std::string> URL::percentDecoded(std::string_view text) {
    auto out = core::Strings::percentDecoded(text, core::Strings::MalformedEscape::Fail);
    // Decoding yields raw bytes, so "%C3%A9" passes as "é" while "%FF" fails the UTF-8 check.
    if (!out || !core::Strings::isValidUtf8(*out))
        return std::nullopt;
    return out;
}

std::string URL::percentEncoded(std::string_view text) {
    // "a b/c" becomes "a%20b%2Fc"; space and '/' are outside the kept set.
    return core::Strings::percentEscapedBytes(text, [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_' || c == '.' || c == '~';
    });
}

const std::string* URL::queryItem(const QueryItems& items, std::string_view name) {
    // A linear search in item order, so with repeated names the first one wins.
    for (auto& [key, value] : items)
        if (key == name)
            return &value;
    return nullptr;
}

} // namespace core
