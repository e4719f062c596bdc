/*
 * Wraps notice dictionaries as share-library errors, so every failure carries errorDomain and
 * failureCode with the notice as its user information.
 */
#include "share/ShareNotice.h"

core::Error ShareNotice::failure(core::Value::Dictionary notice) {
    return core::Error(errorDomain, failureCode, core::Value(std::move(notice)));
}

core::Error ShareNotice::failureWithMessage(std::string message) {
    return failure(core::Value::Dictionary{{messageKey, std::move(message)}});
}
