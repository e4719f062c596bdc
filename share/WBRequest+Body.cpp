/*
 * Turns a request's parameters into what goes on the wire: a percent-encoded form string, a GET
 * URL with that string as its query, and a POST body. postBody chooses by the post data type, and
 * any type other than form or multipart gives an empty body. Parameter values are either a
 * core::Value or an image. Only string values reach the form string, while multipart takes every
 * entry, plain values first and file parts after them.
 */
#include "platform/core/URL.h"
#include "platform/gfx/ImageEncoder.h"
#include "share/WBRequest.h"

namespace {

void append(std::vector<std::uint8_t>& body, const core::Data& data) {
    body.insert(body.end(), data.begin(), data.end());
}

} // namespace

std::string WBRequest::getURLEncodedString(std::string_view string) {
    // "%" is escaped as well, so a value that holds one arrives as written.
    return core::URL::percentEncoded(string);
}

// Keys go in as they are and only values are encoded; a string "1" under "a" next to a number
// under "n" gives "a=1", the number being dropped.
std::string WBRequest::stringFromDictionary(const Params& dictionary) {
    std::string form;
    for (auto& [key, value] : dictionary) {
        auto* v = std::get_if<core::Value>(&value);
        if (!v || !v->isString())
            continue;
        if (!form.empty())
            form += '&';
        form += key + "=" + getURLEncodedString(*v->asString());
    }
    return form;
}

void WBRequest::appendUTF8Body_dataString(std::vector<std::uint8_t>& body, std::string_view dataString) {
    body.insert(body.end(), dataString.begin(), dataString.end());
}

std::string WBRequest::serializeURL_params_httpMethod(std::string_view url, const Params& params,
                                                      const std::optional<std::string>& httpMethod) {
    // An absent method does not equal "GET", so it, like POST, leaves the URL untouched.
    if (httpMethod != "GET")
        return std::string(url);
    auto parsed = core::URL::withString(url);
    bool hasQuery = parsed && parsed->query();
    return std::string(url) + (hasQuery ? "&" : "?") + stringFromDictionary(params);
}

std::optional<std::string> WBRequest::getParamValueFromUrl_paramName(std::string_view url,
                                                                     std::string_view paramName) {
    std::string needle(paramName);
    // Both "code" and "code=" search for "code="; an empty name searches for "=".
    if (needle.empty() || needle.back() != '=')
        needle += '=';
    auto at = url.find(needle);
    if (at == std::string_view::npos)
        return std::nullopt;
    // Only the first occurrence counts, and only as a whole parameter name.
    if (at > 0 && url[at - 1] != '?' && url[at - 1] != '&' && url[at - 1] != '#')
        return std::nullopt;
    std::string_view value = url.substr(at + needle.size());
    // The value runs to the next "&" or to the end of the URL; "cb?code=ab%20c&state=1" asked for
    // "code" gives "ab c".
    value = value.substr(0, value.find('&'));
    return core::URL::percentDecoded(value);
}

core::Data WBRequest::postBody() const {
    std::vector<std::uint8_t> body;
    if (m_postDataType == WBRequestPostDataTypeForm) {
        appendUTF8Body_dataString(body, stringFromDictionary(m_params));
    } else if (m_postDataType == WBRequestPostDataTypeMultipart) {
        const std::string boundary = multipartBoundary;
        std::vector<std::vector<std::uint8_t>> fields, files;
        for (auto& [key, value] : m_params) {
            std::vector<std::uint8_t> part;
            auto* v = std::get_if<core::Value>(&value);
            // A value that is not raw data becomes a text field written through its description;
            // raw data and images become file parts.
            if (v && !v->asData()) {
                appendUTF8Body_dataString(part, "Content-Disposition: form-data; name=\"" + key +
                                                    "\"\r\n\r\n" + v->description());
                fields.push_back(std::move(part));
                continue;
            }
            appendUTF8Body_dataString(part, "Content-Disposition: form-data; name=\"" + key +
                                                "\"; filename=\"file.png\"\r\n");
            if (v) {
                appendUTF8Body_dataString(
                    part, "Content-Type: content/unknown\r\nContent-Transfer-Encoding: binary\r\n\r\n");
                append(part, *v->asData());
            } else {
                appendUTF8Body_dataString(
                    part, "Content-Type: image/png\r\nContent-Transfer-Encoding: binary\r\n\r\n");
                auto& image = std::get<std::shared_ptr<gfx::Image>>(value);
                // A null image, or one that fails to encode, leaves a part with its headers and no
                // content.
                if (image)
                    if (auto png = gfx::ImageEncoder::png(*image))
                        append(part, *png);
            }
            files.push_back(std::move(part));
        }
        // Text fields precede file parts; within each group the parameters keep their iteration
        // order.
        fields.insert(fields.end(), std::make_move_iterator(files.begin()),
                      std::make_move_iterator(files.end()));
        if (fields.empty()) {
            // No parts: the closing delimiter alone, a well-formed empty multipart body.
            appendUTF8Body_dataString(body, "--" + boundary + "--\r\n");
        } else {
            // Two parts give "--B\r\n", part one, "\r\n--B\r\n", part two, "\r\n--B--\r\n", where
            // B is the shared boundary that connect also names in the Content-Type header.
            appendUTF8Body_dataString(body, "--" + boundary + "\r\n");
            for (std::size_t i = 0; i < fields.size(); ++i) {
                body.insert(body.end(), fields[i].begin(), fields[i].end());
                appendUTF8Body_dataString(body, i + 1 < fields.size() ? "\r\n--" + boundary + "\r\n"
                                                                      : "\r\n--" + boundary + "--\r\n");
            }
        }
    }
    return core::Data(std::move(body));
}
