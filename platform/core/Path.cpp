/*
 * Joins and splits '/'-separated strings without touching the file system. trimTrailingSlashes
 * keeps a lone "/", and foldSlashes collapses runs of slashes before trimming. appendingComponent
 * folds only when either input could produce a doubled or trailing slash. The splitting functions
 * trim trailing slashes first, so "a/b/" behaves like "a/b".
 */
#include "platform/core/Path.h"

namespace core {

namespace {

std::string_view trimTrailingSlashes(std::string_view p) {
    // The size check keeps the root intact: "///" becomes "/", not "".
    while (p.size() > 1 && p.back() == '/')
        p.remove_suffix(1);
    return p;
}

std::string foldSlashes(std::string_view p) {
    std::string out;
    out.reserve(p.size());
    for (char c : p) {
        // Example: "a//b/" becomes "a/b/", and the trim then gives "a/b".
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out += c;
    }
    return std::string(trimTrailingSlashes(out));
}

} // namespace

std::string Path::appendingComponent(std::string_view base, std::string_view component) {
    if (base.empty())
        return foldSlashes(component);
    if (component.empty())
        return foldSlashes(base);
    // The common case, "folder" + "name", needs no folding.
    if (base.back() != '/' && component.front() != '/' && component.back() != '/' &&
        component.find("//") == std::string_view::npos && base.find("//") == std::string_view::npos) {
        std::string joined;
        joined.reserve(base.size() + component.size() + 1);
        joined.append(base);
        joined += '/';
        joined.append(component);
        return joined;
    }
    // Example: "a/" + "/b" joins to "a///b" and folds to "a/b".
    std::string joined;
    joined.reserve(base.size() + component.size() + 1);
    joined.append(base);
    joined += '/';
    joined.append(component);
    return foldSlashes(joined);
}

std::string Path::lastComponent(std::string_view path) {
    // Trailing slashes are ignored, so "a/b/" gives "b".
    path = trimTrailingSlashes(path);
    if (path == "/")
        return "/";
    auto slash = path.rfind('/');
    // A path with no slash is its own last component, and "" gives "".
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Path::deletingLastComponent(std::string_view path) {
    path = trimTrailingSlashes(path);
    auto slash = path.rfind('/');
    // A bare name such as "file" has no parent and gives "".
    if (slash == std::string_view::npos)
        return "";
    // The parent of "/a" is the root.
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

std::string Path::extension(std::string_view path) {
    std::string last = lastComponent(path);
    auto dot = last.rfind('.');
    // A leading dot marks a hidden name, not an extension, so ".x" gives "". "a." gives "" as
    // well, because nothing follows the dot.
    if (dot == std::string::npos || dot == 0)
        return "";
    return last.substr(dot + 1);
}

bool Path::isPlainComponent(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool Path::isContainedRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // Using <= lets an empty final part, as in "a/", be checked. Empty middle parts such as "a//b"
    // pass.
    while (start <= path.size()) {
        auto slash = path.find('/', start);
        auto part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Only ".." is refused: "a/./b" passes, while "a/../b" fails.
        if (part == "..")
            return false;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return true;
}

} // namespace core
