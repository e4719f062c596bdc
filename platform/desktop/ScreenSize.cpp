/*
 * Finds the phone screen size by trying STICKERS_SCREEN, then the DesktopScreenSize setting, then
 * the default. A source whose text does not parse is logged and skipped.
 */
#include "platform/desktop/ScreenSize.h"

#include "platform/core/Log.h"
#include "platform/core/Settings.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace desktop {

namespace {

// The whole text must be one integer: "12px" fails the end check, a '+' is refused, and negatives
// or overflow fall outside 1..maximumSide.
std::optional<int> side(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || text.front() == '+')
        return std::nullopt;
    if (value < 1 || value > ScreenSize::maximumSide)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<gfx::Size> ScreenSize::parse(std::string_view text) {
    // The first 'x' splits the text: "375x667" gives "375" and "667"; "375x667x2" leaves "667x2"
    // for the height, which fails; "375X667" has no lowercase x.
    auto cross = text.find('x');
    if (cross == std::string_view::npos)
        return std::nullopt;
    auto width = side(text.substr(0, cross));
    auto height = side(text.substr(cross + 1));
    if (!width || !height)
        return std::nullopt;
    return gfx::Size{double(*width), double(*height)};
}

gfx::Size ScreenSize::configured() {
    // An empty STICKERS_SCREEN counts as unset and falls through to the setting without a note.
    if (const char* environment = std::getenv("STICKERS_SCREEN"); environment && *environment) {
        if (auto size = parse(environment))
            return *size;
        core::log("desktop: STICKERS_SCREEN is not WIDTHxHEIGHT in points (e.g. 375x667); left out");
    }
    if (auto setting = core::Settings::string("DesktopScreenSize")) {
        if (auto size = parse(*setting))
            return *size;
        core::log("desktop: the setting DesktopScreenSize is not WIDTHxHEIGHT in points; left out");
    }
    return defaultSize;
}

} // namespace desktop
