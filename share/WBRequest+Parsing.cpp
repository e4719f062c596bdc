#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Strings.h"
#include "share/ShareNotice.h"
#include "share/WBRequest.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Responses of this record may carry credentials (token replies are key=value text); the console
// shows them masked. Masking goes by the structure the text has once parsed, never by spelling: a
// JSON key counts as its decoded text (whatever escapes or line breaks surround it), and key=value
// text is split at "&" into pairs whose value is masked whole.
constexpr std::string_view secretKeys[] = {"access_token", "refresh_token"};
constexpr std::string_view masked = "<redacted>";

bool isSecretKey(std::string_view key) {
    for (auto secret : secretKeys)
        if (key == secret)
            return true;
    return false;
}

bool isJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A key of key=value text as a server could mean it: spaces around it dropped, %XX decoded.
std::string pairKey(std::string_view key) {
    while (!key.empty() && isJsonSpace(key.front()))
        key.remove_prefix(1);
    while (!key.empty() && isJsonSpace(key.back()))
        key.remove_suffix(1);
    return *core::Strings::percentDecoded(key, core::Strings::MalformedEscape::Keep);
}

// key=value text: each "&"-separated pair whose key is a secret keeps its key and loses its value.
std::string redactedPairs(std::string_view text) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('&', start);
        std::string_view piece =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        std::size_t equals = piece.find('=');
        if (equals != std::string_view::npos && isSecretKey(pairKey(piece.substr(0, equals)))) {
            out += piece.substr(0, equals + 1);
            out += masked;
        } else {
            out += piece;
        }
        if (end == std::string_view::npos)
            return out;
        out += '&';
        start = end + 1;
    }
}

// Where the JSON string token starting at a quote ends (just past its closing quote, or the end
// of a text cut short).
std::size_t stringTokenEnd(std::string_view text, std::size_t quote) {
    std::size_t i = quote + 1;
    while (i < text.size() && text[i] != '"')
        i += text[i] == '\\' ? 2 : 1;
    return std::min(i + 1, text.size());
}

// Where the JSON value starting at `at` ends: a string, a container (brackets matched outside
// strings) or a bare scalar.
std::size_t valueEnd(std::string_view text, std::size_t at) {
    if (at >= text.size())
        return at;
    if (text[at] == '"')
        return stringTokenEnd(text, at);
    if (text[at] == '{' || text[at] == '[') {
        int depth = 0;
        for (std::size_t i = at; i < text.size();) {
            char c = text[i];
            if (c == '"') {
                i = stringTokenEnd(text, i);
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return i + 1;
            ++i;
        }
        return text.size();
    }
    std::size_t i = at;
    while (i < text.size() && !isJsonSpace(text[i]) && text[i] != ',' && text[i] != '}' && text[i] != ']')
        ++i;
    return i;
}

// A string token's text, escapes decoded; none when it is not a whole, well-formed token.
std::optional<std::string> decodedString(std::string_view token) {
    std::string wrapped = "[";
    wrapped += token;
    wrapped += ']';
    auto value = core::Json::parse(wrapped);
    if (!value || value->asArray()->size() != 1 || !(*value->asArray())[0].asString())
        return std::nullopt;
    return *(*value->asArray())[0].asString();
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[(c >> 4) & 0xF];
            out += hex[c & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string redactedText(std::string_view text);

// JSON text (or what is left of it when cut short), layout kept: the value of every key that
// decodes to a secret is masked, and strings that themselves hold secrets are masked inside.
std::string redactedJson(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            out += text[i++];
            continue;
        }
        std::size_t end = stringTokenEnd(text, i);
        std::string_view token = text.substr(i, end - i);
        auto decoded = decodedString(token);
        std::size_t after = end;
        while (after < text.size() && isJsonSpace(text[after]))
            ++after;
        bool isKey = after < text.size() && text[after] == ':';
        std::string_view raw = token.substr(
            1, token.size() > 1 && token.back() == '"' ? token.size() - 2 : std::string_view::npos);
        if (isKey && isSecretKey(decoded ? std::string_view(*decoded) : raw)) {
            std::size_t value = after + 1;
            while (value < text.size() && isJsonSpace(text[value]))
                ++value;
            out += text.substr(i, value - i);
            out += quoted(masked);
            i = valueEnd(text, value);
            continue;
        }
        if (!isKey && decoded) {
            std::string inner = redactedText(*decoded);
            out += inner == *decoded ? std::string(token) : quoted(inner);
        } else {
            out += token;
        }
        i = end;
    }
    return out;
}

std::string redactedText(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && isJsonSpace(text[first]))
        ++first;
    bool jsonLike = first < text.size() && (text[first] == '{' || text[first] == '[');
    if (jsonLike && core::Json::parse(text))
        return redactedJson(text);
    // Not JSON as a whole: JSON cut short, key=value text, or anything else. Both readings are
    // masked, so neither spelling gets through.
    std::string out = text.find('"') != std::string_view::npos ? redactedJson(text) : std::string(text);
    return out.find('=') != std::string::npos ? redactedPairs(out) : out;
}

core::Value redactedValue(const core::Value& value) {
    if (auto* dictionary = value.asDictionary()) {
        core::Value::Dictionary copy;
        for (auto& [key, item] : *dictionary)
            copy[key] = isSecretKey(key) ? core::Value(masked) : redactedValue(item);
        return copy;
    }
    if (auto* array = value.asArray()) {
        core::Value::Array copy;
        for (auto& item : *array)
            copy.push_back(redactedValue(item));
        return copy;
    }
    if (auto* string = value.asString())
        return redactedText(*string);
    return value;
}

// The platform's integer reading of a value: numbers truncated, strings by their leading digits.
std::int64_t integerValue(const core::Value& value) {
    if (auto* string = value.asString())
        return core::Strings::intValue(*string);
    return value.asInteger().value_or(0);
}

} // namespace

void WBRequest::handleResponseData(const core::Data& data) {
    if (auto delegate = m_delegate.lock(); delegate && delegate->onRequest_didReceiveRawData)
        delegate->onRequest_didReceiveRawData(*this, data);
    std::optional<core::Error> error;
    auto result = parseJSONData_error(data, &error);
    if (error) {
        failedWithError(*error);
        return;
    }
    if (auto delegate = m_delegate.lock(); delegate && delegate->onRequest_didFinishLoadingWithResult)
        delegate->onRequest_didFinishLoadingWithResult(*this, result ? *result : core::Value(data));
}

std::optional<core::Value> WBRequest::parseJSONData_error(const core::Data& data,
                                                          std::optional<core::Error>* error) {
    // Bytes that are not UTF-8 make no text, and no text parses.
    std::optional<std::string> text;
    if (core::Strings::isValidUtf8(data.view()))
        text = std::string(data.view());

    if (m_isJSONParse) {
        core::log("dataString = %@", text ? core::Value(redactedText(*text)) : core::Value());
        std::string parseError = "the response is not UTF-8 text";
        auto result = text ? core::Json::parse(*text, &parseError) : std::nullopt;
        core::log("json result = %@", result ? redactedValue(*result) : core::Value());
        // The parser's message quotes the text it stopped at, which may be a secret.
        if (!result && text && redactedText(*text) != *text)
            if (auto at = parseError.find("last read: "); at != std::string::npos)
                parseError.replace(at + 11, std::string::npos, masked);
        core::log("parseErrpr = %@", result ? core::Value() : core::Value(parseError));
        if (!result) {
            if (error)
                *error =
                    errorWithCode_userInfo(ShareNotice::failureCode,
                                           core::Value::Dictionary{{ShareNotice::codeKey, -6},
                                                                   {ShareNotice::messageKey, "解码失败！"}});
            return std::nullopt;
        }
        if (auto* code = result->find("error_code"); code && error && integerValue(*code) != 200)
            *error = errorWithCode_userInfo(100, *result);
        return result;
    }

    auto dictionary = text ? parseTheBackString(*text) : std::nullopt;
    if (!dictionary) {
        if (error)
            *error = errorWithCode_userInfo(
                ShareNotice::failureCode, core::Value::Dictionary{{ShareNotice::codeKey, -6},
                                                                  {ShareNotice::messageKey, "解码失败！"},
                                                                  {ShareNotice::reasonKey, "数据格式错误"}});
        return std::nullopt;
    }
    if (auto it = dictionary->find("error_code"); it != dictionary->end() && error)
        *error = core::Error("tencent", integerValue(it->second));
    return core::Value(std::move(*dictionary));
}

std::optional<core::Value::Dictionary> WBRequest::parseTheBackString(std::string_view string) {
    auto pieces = core::Strings::split(string, "&");
    core::Value::Array logged;
    for (auto& piece : pieces)
        logged.push_back(redactedText(piece));
    core::log("array1 = %@", core::Value(std::move(logged)));
    core::Value::Dictionary dictionary;
    for (auto& piece : pieces) {
        auto parts = core::Strings::split(piece, "=");
        if (parts.size() != 2)
            return std::nullopt; // one bad piece fails the whole text
        dictionary[parts[0]] = core::Value(parts[1]);
    }
    return dictionary;
}
