#pragma once

#include "platform/ui/EnumFlags.h"

namespace ui {

// Options of an animation block. The curve occupies its own field (ease-in-out when none is
// given); the other options are independent flags.
enum class AnimationOptions : unsigned {
    None = 0,
    // Views animated by the block keep taking touches while they animate.
    AllowUserInteraction = 1u << 1,
    // A property that is already animating starts from where it is shown now rather than from its
    // previous model value.
    BeginFromCurrentState = 1u << 2,
    CurveEaseInOut = 0u << 16,
    CurveEaseIn = 1u << 16,
    CurveEaseOut = 2u << 16,
    CurveLinear = 3u << 16,
};

template <> struct EnableFlags<AnimationOptions> : std::true_type {};

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

constexpr AnimationCurve curveOf(AnimationOptions options) {
    return static_cast<AnimationCurve>((static_cast<unsigned>(options) >> 16) & 3u);
}

} // namespace ui
