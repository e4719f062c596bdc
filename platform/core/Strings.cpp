/*
 * Implements the UTF-8 helpers declared in Strings.h: code point decoding and encoding,
 * lower-casing, ordering, integer reading, splitting and percent escaping. lowercase walks the
 * text with decodeUtf8 and rebuilds it with appendUtf8. percentEscaped converts to another
 * encoding with iconv and hands the bytes to percentEscapedBytes with the URL-legal filter. The
 * only shared state is a C.UTF-8 locale created on first use and kept for the rest of the process.
 */
#include "platform/core/Strings.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <cwctype>
#include <iconv.h>
#include <locale.h>

namespace core {

namespace {

// Decodes one UTF-8 sequence; malformed bytes come through as themselves so nothing is lost.
char32_t decodeUtf8(std::string_view s, std::size_t& i, bool& valid) {
    auto b = static_cast<unsigned char>(s[i]);
    // Lead byte 0xxxxxxx takes 0 continuation bytes, 110xxxxx 1, 1110xxxx 2 and 11110xxx 3; a
    // continuation byte or 11111xxx gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // valid also needs every continuation byte present: a lone "\xC3" at the end fails because i +
    // 1 is not below the size, and the byte passes through.
    valid = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
    if (!valid) {
        ++i;
        return b;
    }
    // The mask 0x3F >> extra keeps the lead byte's payload bits (0x1F, 0x0F, 0x07). For C3 A9,
    // 0xC3 & 0x1F = 3 and (3 << 6) | 0x29 = 0xE9.
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        // A bad continuation byte consumes only the lead byte, so the next step rereads the
        // following byte as a new sequence.
        if ((c & 0xC0) != 0x80) {
            valid = false;
            ++i;
            return b;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

locale_t utf8Locale() {
    // Created once, on first call. If C.UTF-8 is unavailable, newlocale returns (locale_t)0 and
    // lowercase leaves non-ASCII characters unchanged.
    static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return loc;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Compares two digit runs by value, ignoring leading zeros.
int compareDigitRuns(std::string_view a, std::string_view b) {
    // Keeps at least one digit, so "000" becomes "0" and still compares equal to "0".
    auto strip = [](std::string_view d) {
        while (d.size() > 1 && d.front() == '0')
            d.remove_prefix(1);
        return d;
    };
    a = strip(a);
    b = strip(b);
    // Without leading zeros the longer run is the larger number, and equal lengths compare digit
    // by digit: "007" vs "10" becomes "7" vs "10", giving -1.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool isUrlLegal(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // c != 0 is needed because strchr also finds the terminating NUL, which would make byte 0
    // count as legal.
    return c != 0 && std::strchr("!$&'()*+,-./:;=?@_~#", c) != nullptr;
}

} // namespace

void Strings::appendUtf8(std::string& out, char32_t cp) {
    // U+00E9 is below 0x800 and becomes C3 A9; U+1F600 takes the four-byte branch as F0 9F 98 80.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Strings::lowercase(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    locale_t loc = utf8Locale();
    for (std::size_t i = 0; i < s.size();) {
        std::size_t start = i;
        bool valid = false;
        char32_t cp = decodeUtf8(s, i, valid);
        // Bytes that do not decode are copied unchanged, so the output is as long as the input
        // wherever nothing lower-cases.
        if (!valid) {
            out.append(s.substr(start, i - start));
        } else if (cp < 0x80) {
            // ASCII letters are shifted by 32 directly, so they lower-case even when the locale is
            // missing.
            out += static_cast<char>(cp >= 'A' && cp <= 'Z' ? cp + 32 : cp);
        } else {
            appendUtf8(out, loc ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), loc)) : cp);
        }
    }
    return out;
}

int Strings::compare(std::string_view a, std::string_view b) {
    // Byte order of UTF-8 is code-point order.
    int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int Strings::compareNumeric(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // When both sides are at a digit, the whole runs compare by value. Equal values with
        // different spellings ("a01" vs "a1") compare 0, and matching goes on after each run.
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && isDigit(a[ei]))
                ++ei;
            while (ej < b.size() && isDigit(b[ej]))
                ++ej;
            if (int c = compareDigitRuns(a.substr(i, ei - i), b.substr(j, ej - j)))
                return c;
            i = ei;
            j = ej;
            continue;
        }
        // Outside digit runs, or where only one side has a digit, bytes compare unsigned: "1" <
        // "a" since '1' is 0x31 and 'a' 0x61.
        auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // One string ran out, and the one with text left sorts after, so "file" < "file2".
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

std::int32_t Strings::intValue(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() &&
           (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '\f' || s[i] == '\v'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    long long value = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        value = value * 10 + (s[i] - '0');
        // Accumulation stops at INT_MAX + 1. This keeps long long from overflowing on long digit
        // strings and lets "-2147483648" reach INT_MIN exactly; larger negatives also give INT_MIN
        // and larger positives INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<std::int32_t>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<std::int32_t>(value);
}

std::vector<std::string> Strings::split(std::string_view s, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator would match everywhere, so the whole string comes back as the only piece.
    if (separator.empty()) {
        pieces.emplace_back(s);
        return pieces;
    }
    std::size_t start = 0;
    while (true) {
        // Adjacent separators give empty pieces and a trailing one a final empty piece: "a,,b,"
        // with "," gives "a", "", "b", "".
        auto at = s.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(s.substr(start));
            return pieces;
        }
        pieces.emplace_back(s.substr(start, at - start));
        start = at + separator.size();
    }
}

std::optional<std::string> Strings::percentEscaped(std::string_view s, const char* encoding) {
    // The target encoding comes first; an unknown name makes iconv_open fail and the result is
    // none.
    iconv_t cd = iconv_open(encoding, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // The room given is four bytes per input byte plus 16. A conversion needing more makes iconv
    // fail, and the whole result is none, as it is for characters the encoding cannot hold.
    std::string converted(s.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(s.data());
    std::size_t inLeft = s.size();
    char* out = converted.data();
    std::size_t outLeft = converted.size();
    std::size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1))
        return std::nullopt;
    converted.resize(converted.size() - outLeft);

    // Escaping works on the converted bytes, so with "GB18030" each non-ASCII character becomes
    // its bytes in that encoding, each written as %XX.
    return percentEscapedBytes(converted, isUrlLegal);
}

std::string Strings::percentEscapedBytes(std::string_view bytes, bool (*keep)(unsigned char)) {
    // Byte 0xE4 becomes "%E4": the high nibble c >> 4 picks 'E' and the low nibble c & 15 picks
    // '4'.
    static const char* hex = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(bytes.size() * 3);
    for (unsigned char c : bytes) {
        if (keep(c)) {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    return escaped;
}

std::optional<std::string> Strings::percentDecoded(std::string_view s, MalformedEscape malformed) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // "a%2Fb" gives "a/b"; "%zz" gives none with Fail and stays "%zz" with Keep. A decoded
        // byte may be 0 or any value that is not UTF-8.
        if (s[i] == '%' && i + 2 < s.size() && hexDigitValue(s[i + 1]) >= 0 && hexDigitValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexDigitValue(s[i + 1]) * 16 + hexDigitValue(s[i + 2]));
            i += 2;
        } else if (s[i] == '%' && malformed == MalformedEscape::Fail) {
            return std::nullopt;
        } else {
            out += s[i];
        }
    }
    return out;
}

int Strings::hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool Strings::isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // Continuation bytes (10xxxxxx) and F8 to FF fall through to 4, which marks them invalid
        // as lead bytes.
        std::size_t extra = b < 0x80           ? 0
                            : (b >> 5) == 0x6  ? 1
                            : (b >> 4) == 0xE  ? 2
                            : (b >> 3) == 0x1E ? 3
                                               : 4;
        // A lead byte needing more continuation bytes than remain fails here, so truncated text is
        // refused.
        if (extra == 4 || i + extra >= s.size())
            return false;
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // smallest rejects overlong forms: C0 80 decodes to 0, below 0x80 for two bytes. The
        // surrogate check rejects ED A0 80 (U+D800), and F4 90 80 80 decodes to 0x110000, past the
        // limit.
        static const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

} // namespace core
