#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTargets.h"
#include "platform/core/Log.h"
#include "platform/core/URL.h"
#include "share/WBRequest.h"

namespace fuzzing {

// URLs, as the chat apps return through them. A URL's text reads back as the same URL, and
// whatever percent-decodes encodes and decodes back to itself.
int url(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto decoded = core::URL::percentDecoded(text))
        FUZZ_CHECK(core::URL::percentDecoded(core::URL::percentEncoded(*decoded)) == decoded);
    auto parsed = core::URL::withString(text);
    if (!parsed)
        return 0;
    auto again = core::URL::withString(parsed->absoluteString());
    FUZZ_CHECK(again && *again == *parsed && again->scheme() == parsed->scheme() &&
               again->host() == parsed->host() && again->path() == parsed->path() &&
               again->query() == parsed->query() && again->fragment() == parsed->fragment());
    if (auto items = parsed->queryItems())
        for (auto& [name, value] : *items)
            (void)core::URL::queryItem(*items, name);
    return 0;
}

// The request record's response parsing, JSON or key=value as the first byte says, with its
// console lines.
int wbRequest(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        core::Log::setSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    if (size == 0)
        return 0;
    WBRequest request;
    request.setIsJSONParse(data[0] & 1);
    std::optional<core::Error> error;
    auto result = request.parseJSONData_error(core::Data(data + 1, size - 1), &error);
    FUZZ_CHECK(result || error);
    return 0;
}

} // namespace fuzzing
