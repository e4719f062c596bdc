#pragma once

#include "platform/core/Value.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The console. Lines use the platform's format directives: %@ takes a Value's description,
// %s, %d, %i, %u, %ld, %lu, %lld, %llu, %zd, %zu and %f take numbers or strings, %% is a percent
// sign. Tests swap the sink to read what was written.
class Log {
public:
    using Sink = std::function<void(const std::string& line)>;

    static void write(const std::string& line);
    // Answers the previous sink; an empty sink writes to standard error.
    static Sink setSink(Sink sink);
    static std::string format(std::string_view format, const std::vector<Value>& arguments);
};

template <class... Arguments> void log(std::string_view format, const Arguments&... arguments) {
    Log::write(Log::format(format, std::vector<Value>{Value(arguments)...}));
}

} // namespace core
