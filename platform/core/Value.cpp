/*
 * Implements Value's number conversions, its dictionary lookup and the text that description()
 * builds. asBool and asReal fall back on asInteger, which maps bools to 0 or 1 and truncates
 * reals. description() starts describe at indent 0 with nested false. describe calls itself for
 * array and dictionary members with indent + 1 and nested true, so only strings inside collections
 * are quoted.
 */
#include "platform/core/Value.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace core {

std::optional<bool> Value::asBool() const {
    if (auto* b = std::get_if<bool>(&m_storage))
        return *b;
    // A real or a bool goes through asInteger, so 0.5 truncates to 0 and reads false while 2.5
    // reads true; strings and the other kinds give nothing.
    if (auto i = asInteger())
        return *i != 0;
    return std::nullopt;
}

std::optional<std::int64_t> Value::asInteger() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(m_storage) ? 1 : 0;
    case Type::Integer:
        return std::get<std::int64_t>(m_storage);
    case Type::Real: {
        double d = std::get<double>(m_storage);
        // Infinities, NaN and reals beyond about ±9.2e18 give nothing, which keeps the cast within
        // int64's range; inside it the cast truncates toward zero, so -2.9 becomes -2.
        if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18)
            return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> Value::asReal() const {
    if (auto* d = std::get_if<double>(&m_storage))
        return *d;
    if (auto i = asInteger())
        return static_cast<double>(*i);
    return std::nullopt;
}

const Value* Value::find(std::string_view key) const {
    auto* dict = asDictionary();
    if (!dict)
        return nullptr;
    // The dictionary's std::less<> comparator lets a string_view key be looked up without building
    // a std::string.
    auto it = dict->find(key);
    return it == dict->end() ? nullptr : &it->second;
}

namespace {

// Collections show a string bare only when it is a plain word, as the platform does.
bool needsQuotes(const std::string& s) {
    // An empty string is quoted so that it still shows as "". Bytes of 0x80 and above count as
    // plain, so UTF-8 text beyond ASCII stays bare, while a space or a comma forces quotes.
    if (s.empty())
        return true;
    for (unsigned char c : s) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '.' || c == '$' || c == '/' || c == ':' || c >= 0x80;
        if (!plain)
            return true;
    }
    return false;
}

void appendQuoted(std::string& out, const std::string& s) {
    out += '"';
    for (char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    out += '"';
}

std::string formatReal(double d) {
    char buf[32];
    // %.15g keeps 15 significant digits and drops trailing zeros, so 0.1 shows as 0.1 and 1e20 as
    // 1e+20.
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

} // namespace

void Value::describe(std::string& out, int indent, bool nested) const {
    const std::string pad(static_cast<std::size_t>(indent) * 4, ' ');
    switch (type()) {
    case Type::Null:
        out += "<null>";
        break;
    case Type::Bool:
        out += std::get<bool>(m_storage) ? "1" : "0";
        break;
    case Type::Integer:
        out += std::to_string(std::get<std::int64_t>(m_storage));
        break;
    case Type::Real:
        out += formatReal(std::get<double>(m_storage));
        break;
    case Type::String: {
        auto& s = std::get<std::string>(m_storage);
        if (nested && needsQuotes(s))
            appendQuoted(out, s);
        else
            out += s;
        break;
    }
    case Type::Data: {
        static const char* hex = "0123456789abcdef";
        out += '<';
        auto& d = std::get<core::Data>(m_storage);
        for (std::size_t i = 0; i < d.size(); ++i) {
            // A space goes after every fourth byte, so bytes 01 02 03 04 05 show as <01020304 05>.
            if (i && i % 4 == 0)
                out += ' ';
            out += hex[d.bytes()[i] >> 4];
            out += hex[d.bytes()[i] & 15];
        }
        out += '>';
        break;
    }
    case Type::Date: {
        double seconds = std::floor(std::get<core::Date>(m_storage).secondsSince1970);
        char buf[64];
        std::tm tm{};
        // Beyond a calendar's reach (a date made in code from any number) it shows as its number.
        std::time_t t =
            std::isfinite(seconds) && std::fabs(seconds) < 1e15 ? static_cast<std::time_t>(seconds) : 0;
        // t equals seconds only when the range check passed (or seconds is 0), so NaN and huge
        // values fall to the number form, as does a failing gmtime_r.
        if (t == seconds && gmtime_r(&t, &tm))
            std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S +0000", &tm);
        else
            std::snprintf(buf, sizeof buf, "%g seconds since 1970", seconds);
        out += buf;
        break;
    }
    case Type::Array: {
        out += "(\n";
        auto& a = std::get<Array>(m_storage);
        for (std::size_t i = 0; i < a.size(); ++i) {
            out += pad + "    ";
            a[i].describe(out, indent + 1, true);
            out += i + 1 < a.size() ? ",\n" : "\n";
        }
        out += pad + ")";
        break;
    }
    case Type::Dictionary: {
        out += "{\n";
        // Keys come out in the map's sorted order. At the top level, key a holding 1 gives a line
        // of four spaces and then a = 1;.
        for (auto& [key, value] : std::get<Dictionary>(m_storage)) {
            out += pad + "    ";
            if (needsQuotes(key))
                appendQuoted(out, key);
            else
                out += key;
            out += " = ";
            value.describe(out, indent + 1, true);
            out += ";\n";
        }
        out += pad + "}";
        break;
    }
    }
}

std::string Value::description() const {
    std::string out;
    // With nested false, a top-level string is shown bare, even when it holds spaces or is empty.
    describe(out, 0, false);
    return out;
}

} // namespace core
