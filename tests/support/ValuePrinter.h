#pragma once

#include "platform/core/Value.h"

#include <ostream>

namespace core {

// Lets GoogleTest show values in their text form when an expectation fails.
inline void PrintTo(const Value& value, std::ostream* out) {
    *out << value.description();
}

} // namespace core
