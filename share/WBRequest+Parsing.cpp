#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Strings.h"
#include "share/ShareNotice.h"
#include "share/WBRequest.h"

namespace {

// Responses of this record may carry credentials (token replies are key=value text); the console
// shows them masked.
constexpr std::string_view secretKeys[] = {"access_token", "refresh_token"};
constexpr std::string_view masked = "<redacted>";

bool isSecretKey(std::string_view key) {
    for (auto secret : secretKeys)
        if (key == secret)
            return true;
    return false;
}

// Masks the value after each secret key in raw text, whether written key=value or "key": "value".
std::string redactedText(std::string text) {
    for (auto key : secretKeys) {
        std::size_t from = 0;
        while ((from = text.find(key, from)) != std::string::npos) {
            std::size_t i = from + key.size();
            from = i;
            if (i < text.size() && text[i] == '"')
                ++i;
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
                ++i;
            if (i >= text.size() || (text[i] != '=' && text[i] != ':'))
                continue;
            ++i;
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
                ++i;
            bool quoted = i < text.size() && text[i] == '"';
            if (quoted)
                ++i;
            std::size_t end = i;
            while (end < text.size() &&
                   (quoted ? text[end] != '"'
                           : std::string_view("&,}] \t\r\n").find(text[end]) == std::string_view::npos))
                end += quoted && text[end] == '\\' && end + 1 < text.size() ? 2 : 1;
            text.replace(i, end - i, masked);
            from = i + masked.size();
        }
    }
    return text;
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
