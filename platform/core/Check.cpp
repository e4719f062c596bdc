#include "platform/core/Check.h"

#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace core {

void checkFailed(std::string_view message, const char* file, int line) {
    std::string_view path(file);
    if (auto slash = path.rfind('/'); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    std::string text =
        "check failed: " + std::string(message) + " (" + std::string(path) + ":" + std::to_string(line) + ")";
    if constexpr (checksAbort) {
        // Straight to standard error: a console a test has captured would swallow the reason.
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
        std::abort();
    } else {
        Log::write(text);
    }
}

} // namespace core
