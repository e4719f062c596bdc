#pragma once

#include "platform/core/Value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// JSON text to Values and back. Reading: objects become dictionaries, arrays arrays, integers
// that fit 64 bits integers, every other number a real, and JSON null the null Value. Only an
// object or an array is accepted at the top level: a bare scalar is refused like a syntax error.
class Json {
public:
    // Nesting deeper than this is refused before it can exhaust the stack (the Value tree and
    // every walk over it are recursive).
    static constexpr std::size_t maxDepth = 512;

    // None when the text is not such a JSON text; the reason then goes to *error when given.
    static std::optional<Value> parse(std::string_view text, std::string* error = nullptr);

    // The value as compact JSON text (no spaces, keys in order). Bytes that are not UTF-8 become
    // U+FFFD; what JSON cannot hold (data, dates, numbers that are not finite) is written as
    // null. Any value may stand at the top level. None when nested deeper than maxDepth.
    static std::optional<std::string> write(const Value& value);
};

} // namespace core
