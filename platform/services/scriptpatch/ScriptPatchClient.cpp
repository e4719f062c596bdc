/*
 * Records each startWithAppKey and sync call in a function-local static log guarded by one static
 * mutex, so calls from any thread are appended one at a time. calls returns a copy taken under the
 * lock, and resetForTesting empties the log.
 */
#include "platform/services/scriptpatch/ScriptPatchClient.h"

namespace scriptpatch {

std::mutex& ScriptPatchClient::mutex() {
    static std::mutex m;
    return m;
}

std::vector<ScriptPatchClient::Call>& ScriptPatchClient::log() {
    static std::vector<Call> calls;
    return calls;
}

void ScriptPatchClient::startWithAppKey(const std::string& appKey) {
    std::lock_guard lock(mutex());
    log().push_back({Call::Kind::Start, appKey});
}

void ScriptPatchClient::sync() {
    std::lock_guard lock(mutex());
    log().push_back({Call::Kind::Sync, {}});
}

std::vector<ScriptPatchClient::Call> ScriptPatchClient::calls() {
    std::lock_guard lock(mutex());
    return log();
}

void ScriptPatchClient::resetForTesting() {
    std::lock_guard lock(mutex());
    log().clear();
}

} // namespace scriptpatch
