/*
 * Builds the preferred-language list from the environment unless a test override is set, turning
 * each locale name into a tag with languageTag. The override lives with its mutex in one
 * function-local static. When set, the override is returned as it is, even when empty, without the
 * "en" fallback.
 */
#include "platform/core/Locale.h"

#include "platform/core/Strings.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace core {

namespace {

struct Override {
    std::mutex mutex;
    std::optional<std::vector<std::string>> languages;
};

Override& override() {
    static Override o;
    return o;
}

bool isAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

void appendTag(std::vector<std::string>& list, std::string_view entry) {
    auto tag = Locale::languageTag(entry);
    if (tag && std::find(list.begin(), list.end(), *tag) == list.end())
        list.push_back(std::move(*tag));
}

} // namespace

std::optional<std::string> Locale::languageTag(std::string_view localeName) {
    // language[_territory][.codeset][@modifier]
    std::string_view name = localeName.substr(0, localeName.find('@'));
    // The modifier is already cut, so this drops the codeset: "zh_CN.UTF-8@x" becomes "zh_CN",
    // then "zh-CN" below.
    name = name.substr(0, name.find('.'));
    if (name.empty() || name == "C" || name == "POSIX")
        return std::nullopt;
    std::string tag;
    for (auto& piece : Strings::split(name, "_")) {
        // The whole entry is rejected by any piece that is empty, longer than eight characters, or
        // holds anything but ASCII letters and digits.
        if (piece.empty() || piece.size() > 8 || !std::all_of(piece.begin(), piece.end(), isAlnum))
            return std::nullopt;
        if (!tag.empty())
            tag += '-';
        tag += piece;
    }
    return tag;
}

std::vector<std::string> Locale::preferredLanguages() {
    {
        Override& o = override();
        std::lock_guard lock(o.mutex);
        if (o.languages)
            return *o.languages;
    }
    std::vector<std::string> list;
    if (auto language = environment("LANGUAGE"))
        for (auto& entry : Strings::split(*language, ":"))
            appendTag(list, entry);
    // Only the first variable that is set counts, even when its tag is refused, so LC_ALL=C hides
    // LANG. With LANGUAGE="fr:de" and LANG="fr_FR.UTF-8", the list is fr, de, fr-FR.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto locale = environment(name)) {
            appendTag(list, *locale);
            break;
        }
    }
    if (list.empty())
        list.push_back("en");
    return list;
}

void Locale::setPreferredLanguages(std::optional<std::vector<std::string>> languages) {
    Override& o = override();
    std::lock_guard lock(o.mutex);
    o.languages = std::move(languages);
}

} // namespace core
