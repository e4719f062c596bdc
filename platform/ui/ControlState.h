#pragma once

#include "platform/ui/EnumFlags.h"

namespace ui {

// A control's state as a set of flags; Normal is the empty set. The numbers are part of the
// contract: app code keys dictionaries by them.
enum class ControlState : unsigned {
    Normal = 0,
    Highlighted = 1u << 0,
    Disabled = 1u << 1,
    Selected = 1u << 2,
};

template <> struct EnableFlags<ControlState> : std::true_type {};

// The touch events a control sends actions for.
enum class ControlEvents : unsigned {
    TouchDown = 1u << 0,
    TouchUpInside = 1u << 6,
    ValueChanged = 1u << 12,
};

template <> struct EnableFlags<ControlEvents> : std::true_type {};

} // namespace ui
