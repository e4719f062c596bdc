/*
 * Reads a ".strings" table. load fetches the file within a 4 MiB limit. parse converts the bytes
 * to UTF-8 with toUtf8 and walks the text with Parser, whose single cursor every read step shares.
 * Each entry is read as key, '=', value, ';' after skipping whitespace and comments. A piece that
 * does not read records the first broken line and moves the cursor to the line after the entry's
 * start, so later entries still load. Entries go into an ordered map where a repeated key keeps
 * its last value, and find looks keys up without copying them.
 */
#include "platform/core/StringTable.h"

#include "platform/core/FileManager.h"
#include "platform/core/Log.h"
#include "platform/core/Strings.h"

#include <algorithm>
#include <iconv.h>

namespace core {

namespace {

// The app's texts are a few kilobytes.
constexpr std::size_t fileLimit = std::size_t{4} << 20;

// Only a UTF-16 byte-order mark selects conversion. Any other bytes, including ones that are not
// valid UTF-8, come back as they are, minus a leading UTF-8 mark, so none comes only from iconv.
std::optional<std::string> toUtf8(const Data& bytes) {
    std::string_view raw = bytes.view();
    const char* from = nullptr;
    // FF FE marks little-endian and FE FF big-endian UTF-16; text shorter than two bytes can carry
    // neither mark.
    if (raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0xFF &&
        static_cast<unsigned char>(raw[1]) == 0xFE)
        from = "UTF-16LE";
    else if (raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0xFE &&
             static_cast<unsigned char>(raw[1]) == 0xFF)
        from = "UTF-16BE";
    if (!from) {
        if (raw.substr(0, 3) == "\xEF\xBB\xBF")
            raw.remove_prefix(3);
        return std::string(raw);
    }
    // The mark is dropped before conversion so the converted text does not begin with it.
    raw.remove_prefix(2);
    iconv_t cd = iconv_open("UTF-8", from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // Each two-byte UTF-16 unit becomes at most three UTF-8 bytes, and a four-byte surrogate pair
    // becomes four, so twice the input size plus slack always holds the output.
    std::string out(raw.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(raw.data());
    std::size_t inLeft = raw.size(), outLeft = out.size();
    char* o = out.data();
    // One call converts everything, and -1 covers invalid or truncated input. The converter is
    // closed before the check so both paths release it.
    std::size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1))
        return std::nullopt;
    // outLeft is the unused tail, so trimming it leaves exactly the converted bytes: input FF FE
    // 41 00 gives "A".
    out.resize(out.size() - outLeft);
    return out;
}

// Holds a view into the converted text and one cursor. Readers skip whitespace and comments first,
// then advance m_pos past what they consumed. On failure m_pos stays wherever reading stopped,
// which is why parse repositions it with skipLineOf.
class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    bool skipSpaceAndComments() {
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++m_pos;
            } else if (m_text.substr(m_pos, 2) == "//") {
                auto end = m_text.find('\n', m_pos);
                m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
            } else if (m_text.substr(m_pos, 2) == "/*") {
                auto end = m_text.find("*/", m_pos + 2);
                if (end == std::string_view::npos)
                    return false;
                m_pos = end + 2;
            } else {
                break;
            }
        }
        return true;
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    std::size_t position() const { return m_pos; }

    // Goes on after a broken entry: at the line after the one where it began.
    void skipLineOf(std::size_t start) {
        auto end = m_text.find('\n', start);
        m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
    }

    std::size_t lineOf(std::size_t at) const {
        return 1 + static_cast<std::size_t>(std::count(m_text.begin(), m_text.begin() + at, '\n'));
    }

    bool expect(char c) {
        if (!skipSpaceAndComments() || m_pos >= m_text.size() || m_text[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }

    // A quoted string, or a bare word of the characters old-style property lists allow.
    std::optional<std::string> string() {
        if (!skipSpaceAndComments() || atEnd())
            return std::nullopt;
        if (m_text[m_pos] != '"')
            return bareWord();
        ++m_pos;
        std::string out;
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos++];
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size())
                return std::nullopt;
            char e = m_text[m_pos++];
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'U':
            case 'u':
                if (!unicodeEscape(out))
                    return std::nullopt;
                break;
            default:
                out += e;
            }
        }
        // The closing quote never came: the rest of the text was consumed and the entry counts as
        // broken.
        return std::nullopt;
    }

private:
    // Returns none when the first character is not allowed, e.g. a stray '=' or '{', so the
    // caller's entry fails instead of stalling.
    std::optional<std::string> bareWord() {
        std::size_t start = m_pos;
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '.' || c == '$' || c == '/' || c == ':' || c == '-';
            if (!ok)
                break;
            ++m_pos;
        }
        if (m_pos == start)
            return std::nullopt;
        return std::string(m_text.substr(start, m_pos - start));
    }

    // Four hex digits after \U (or \u). A UTF-16 surrogate pair written as two escapes
    // is one character; a surrogate without its partner becomes U+FFFD.
    bool unicodeEscape(std::string& out) {
        // Fewer than four hex digits after the escape make the whole quoted string fail.
        auto unit = hexUnit(m_pos);
        if (!unit)
            return false;
        m_pos += 4;
        char32_t cp = *unit;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            bool escape = m_text.substr(m_pos, 2) == "\\U" || m_text.substr(m_pos, 2) == "\\u";
            auto low = escape ? hexUnit(m_pos + 2) : std::nullopt;
            if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
                m_pos += 6;
            } else {
                // A high surrogate whose next escape is missing or not a low one becomes U+FFFD,
                // and the following text is read normally.
                cp = 0xFFFD;
            }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        Strings::appendUtf8(out, cp);
        return true;
    }

    // Reads exactly four hex digits at the offset without moving the cursor, so unicodeEscape can
    // peek at a possible low surrogate; "00e9" gives 0xE9.
    std::optional<char32_t> hexUnit(std::size_t at) const {
        if (at + 4 > m_text.size())
            return std::nullopt;
        char32_t unit = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            int digit = Strings::hexDigitValue(m_text[i]);
            if (digit < 0)
                return std::nullopt;
            unit = unit << 4 | static_cast<char32_t>(digit);
        }
        return unit;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

// Only the first broken entry is named, so its line is counted once, not at every broken entry.
void noteBroken(std::optional<std::size_t>& first, const Parser& p, std::size_t at) {
    if (!first)
        first = p.lineOf(at);
}

} // namespace

// When readFile gives nothing, load returns none without logging. Otherwise parse's result is
// returned as is, with at most one log line.
std::optional<StringTable> StringTable::load(const std::string& path) {
    auto bytes = FileManager::readFile(path, fileLimit);
    if (!bytes)
        return std::nullopt;
    auto table = parse(*bytes);
    if (!table)
        log("strings: %s is not text in UTF-8 or UTF-16; none of its entries are used", path);
    else if (auto line = table->firstBrokenLine())
        log("strings: %s line %zu does not read; every entry that reads is used", path, *line);
    return table;
}

std::optional<StringTable> StringTable::parse(const Data& bytes) {
    auto text = toUtf8(bytes);
    if (!text)
        return std::nullopt;
    StringTable table;
    Parser p(*text);
    while (true) {
        if (!p.skipSpaceAndComments()) {
            // A comment left open runs to the end: nothing after it can be read.
            noteBroken(table.m_firstBrokenLine, p, p.position());
            break;
        }
        if (p.atEnd())
            break;
        // start lies after leading whitespace and comments, so the reported line is where the
        // entry's own text begins.
        std::size_t start = p.position();
        auto key = p.string();
        std::optional<std::string> value;
        if (key && p.expect('='))
            value = p.string();
        // Every failing step (key, '=', value or ';') lands here. Example: "a" = "b" with no ';'
        // followed by a line "c" = "d"; makes expect(';') meet '"' and fail; reading restarts on
        // the line after "a", and "c" is kept.
        if (!value || !p.expect(';')) {
            noteBroken(table.m_firstBrokenLine, p, start);
            // If the broken entry spanned several lines, resuming on the next line may start
            // mid-entry; that piece then fails too but is not reported again.
            p.skipLineOf(start);
            continue;
        }
        // A repeated key replaces the earlier value, so the last entry wins.
        table.m_entries.insert_or_assign(std::move(*key), std::move(*value));
    }
    return table;
}

// The map's transparent comparator lets a string_view key be looked up without building a
// std::string. The pointer points into the table and is valid only as long as the table is.
const std::string* StringTable::find(std::string_view key) const {
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->second;
}

} // namespace core
