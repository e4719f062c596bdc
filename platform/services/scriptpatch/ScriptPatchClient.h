#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace scriptpatch {

// Stand-in for the remote script-patch client. It records what it is asked, in order, and never
// downloads or runs code: patching an app with code fetched at run time is not something this
// platform does.
class ScriptPatchClient {
public:
    struct Call {
        enum class Kind { Start, Sync };
        Kind kind;
        std::string appKey; // for Start; compared, never printed
        bool operator==(const Call&) const = default;
    };

    static void startWithAppKey(const std::string& appKey);
    static void sync();

    // Peer side, for tests and diagnostics.
    static std::vector<Call> calls();
    static void resetForTesting();

private:
    static std::mutex& mutex();
    static std::vector<Call>& log();
};

} // namespace scriptpatch
