#pragma once

#include "platform/gfx/Geometry.h"

#include <optional>
#include <string_view>

namespace desktop {

// The phone screen a desktop window stands for, in points: 375 x 667 unless the environment's
// STICKERS_SCREEN or else the setting "DesktopScreenSize" names another as WIDTHxHEIGHT
// ("414x736"). A text that names no sane size is passed over with a note on the console.
class ScreenSize {
public:
    static constexpr gfx::Size defaultSize{375, 667};
    // Sides are whole points from 1 to maximumSide.
    static constexpr int maximumSide = 4096;

    static std::optional<gfx::Size> parse(std::string_view text);
    static gfx::Size configured();
};

} // namespace desktop
