#pragma once

#include <string_view>

namespace core {

// Whether a failed check ends the process: in debug and test builds it does, so the fault shows
// where it happens; a release build writes the message and carries on refusing the call.
#ifdef NDEBUG
inline constexpr bool checksAbort = false;
#else
inline constexpr bool checksAbort = true;
#endif

// Reports a failed check (see CORE_CHECK); returns only when checks do not abort.
[[gnu::cold]] void checkFailed(std::string_view message, const char* file, int line);

} // namespace core

// An invariant that holds in every build: the view tree has no cycle, a controller has one
// parent, the interface is touched from the main thread only. Evaluates to whether the condition
// holds, so that a release build can refuse what would break it:
//
//     if (!CORE_CHECK(!isDescendantOfView(*view), "a view cannot become its own ancestor"))
//         return;
//
// A failed check writes "check failed: <message> (<file>:<line>)" and, in debug and test builds,
// aborts.
#define CORE_CHECK(condition, message)                                                                       \
    (static_cast<bool>(condition) || (::core::checkFailed((message), __FILE__, __LINE__), false))
