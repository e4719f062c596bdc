#pragma once

#include <string>
#include <string_view>

namespace core {

// Path manipulation on '/'-separated strings, with the platform's rules for joining and
// splitting (no trailing slash, duplicate slashes folded).
class Path {
public:
    // "a" + "b" -> "a/b"; an empty base gives the component itself.
    static std::string appendingComponent(std::string_view base, std::string_view component);
    // The last component's text after its last '.', or "" ("a.gif.png" -> "png", ".x" -> "").
    static std::string extension(std::string_view path);
    static std::string lastComponent(std::string_view path);
    static std::string deletingLastComponent(std::string_view path);
    // Exactly one ordinary component: not empty, no '/', not "." or "..", no NUL.
    static bool isPlainComponent(std::string_view name);
    // A relative path none of whose components is ".." (safe to append below a folder).
    static bool isContainedRelative(std::string_view path);
};

} // namespace core
