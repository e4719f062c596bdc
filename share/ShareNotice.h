#pragma once

#include "platform/core/Error.h"
#include "platform/core/Value.h"

#include <cstdint>
#include <string>

// The share library's result dictionary (a core::Value dictionary holding only the keys its
// builder sets), and the error that carries a failure's notice inside the library.
class ShareNotice {
public:
    static constexpr const char* codeKey = "WeiBoSDKErrorCodeKey";
    static constexpr const char* messageKey = "WeiBoSDKErrorStr";
    static constexpr const char* reasonKey = "WeiBoSDKErrorReson";

    static constexpr const char* errorDomain = "WeiBoSDKErrorDomain";
    // The code of every failure an engine reports.
    static constexpr std::int64_t failureCode = 101;

    // An error of errorDomain with failureCode whose user information is the notice.
    static core::Error failure(core::Value::Dictionary notice);
    // The one-key notice {messageKey: message} as such an error.
    static core::Error failureWithMessage(std::string message);
};
