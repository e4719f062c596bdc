#pragma once

#include <type_traits>

namespace ui {

// Bitwise operators for the enum classes that are sets of flags (control states, animation
// options); an enum opts in by specialising EnableFlags.
template <class E> struct EnableFlags : std::false_type {};

template <class E>
concept FlagEnum = std::is_enum_v<E> && EnableFlags<E>::value;

template <FlagEnum E> constexpr E operator|(E a, E b) {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) | static_cast<U>(b));
}

template <FlagEnum E> constexpr E operator&(E a, E b) {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) & static_cast<U>(b));
}

template <FlagEnum E> constexpr E operator~(E a) {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(~static_cast<U>(a));
}

template <FlagEnum E> constexpr E& operator|=(E& a, E b) {
    return a = a | b;
}

// Whether the set holds any of the flags.
template <FlagEnum E> constexpr bool hasAny(E set, E flags) {
    return static_cast<std::underlying_type_t<E>>(set & flags) != 0;
}

} // namespace ui
