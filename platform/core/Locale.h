#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The user's languages, most preferred first, as language tags ("zh-CN", "en").
//
// Where our platform differs from the phone: the desktop gives them through the environment, so
// the list is LANGUAGE's entries (a colon-separated list) followed by the locale that governs
// messages (the first of LC_ALL, LC_MESSAGES and LANG that is set). Each entry becomes a tag:
// the codeset and the "@modifier" are dropped and "_" becomes "-" ("zh_CN.UTF-8" -> "zh-CN");
// "C" and "POSIX" name no language and are skipped, as are entries that are not of that form
// and repeats. The phone's list is never empty; when nothing is left it is "en", the language
// of the C locale's messages.
class Locale {
public:
    static std::vector<std::string> preferredLanguages();
    // A fixed list in place of the environment's; none goes back to the environment (tests).
    static void setPreferredLanguages(std::optional<std::vector<std::string>> languages);

    // One environment entry as a tag; none for "C", "POSIX" and malformed entries.
    static std::optional<std::string> languageTag(std::string_view localeName);
};

} // namespace core
