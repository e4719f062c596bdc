#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The string operations the app relies on, with the platform's semantics. Strings are UTF-8.
class Strings {
public:
    // ASCII and Unicode letters lower-cased (UTF-8 in, UTF-8 out).
    static std::string lowercase(std::string_view s);
    // Plain comparison (-1, 0, 1), by code point.
    static int compare(std::string_view a, std::string_view b);
    // Comparison with numeric search: runs of digits compare by their value ("2" < "10"),
    // everything else as compare().
    static int compareNumeric(std::string_view a, std::string_view b);
    // Leading whitespace, an optional sign and digits; 0 when there are none; saturates at the
    // 32-bit limits.
    static std::int32_t intValue(std::string_view s);
    // Pieces between occurrences of the separator; the whole string when it does not occur.
    static std::vector<std::string> split(std::string_view s, std::string_view separator);
    // The string converted to the named encoding (iconv's names, e.g. "GB18030") with every
    // byte outside the URL-legal ASCII set written as %XX; none when it cannot be converted.
    static std::optional<std::string> percentEscaped(std::string_view s, const char* encoding);
    // The bytes with every one that keep refuses written as %XX (upper-case hexadecimal).
    static std::string percentEscapedBytes(std::string_view bytes, bool (*keep)(unsigned char));
    // What percentDecoded makes of a "%" that two hexadecimal digits do not follow: the whole text
    // fails, or the "%" stands as it is.
    enum class MalformedEscape { Fail, Keep };
    // Every %XX escape as the byte it stands for; the bytes are not checked as UTF-8.
    static std::optional<std::string> percentDecoded(std::string_view s, MalformedEscape malformed);
    // The value of a hexadecimal digit (either case); -1 for any other character.
    static int hexDigitValue(char c);
    // The code point's UTF-8 bytes appended to out.
    static void appendUtf8(std::string& out, char32_t cp);
    // Well-formed UTF-8: no stray, overlong or truncated sequences, surrogates or code points past
    // U+10FFFF.
    static bool isValidUtf8(std::string_view s);
    // The whole text as a decimal integer of the type; none for anything else (empty, spaces or a
    // "+" around it, other characters, out of range).
    template <class Integer> static std::optional<Integer> parseInteger(std::string_view text) {
        Integer value{};
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        return value;
    }
    static bool hasPrefix(std::string_view s, std::string_view prefix) {
        return s.substr(0, prefix.size()) == prefix;
    }
};

} // namespace core
