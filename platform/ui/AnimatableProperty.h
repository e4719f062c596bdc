#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Transform.h"

#include <cstddef>
#include <variant>

namespace ui {

// The view properties that animation blocks animate. A frame animates as its centre and bounds.
enum class AnimatableProperty { Center, Bounds, Alpha, BackgroundColor, Transform };

inline constexpr std::size_t animatablePropertyCount = 5;

using AnimationValue = std::variant<double, gfx::Point, gfx::Rect, gfx::Color, Transform>;

// The value a fraction of the way from one to the other (the fraction may leave 0...1 for a
// spring's overshoot). Values of different kinds cannot be mixed; the target wins.
AnimationValue interpolate(const AnimationValue& from, const AnimationValue& to, double fraction);

} // namespace ui
