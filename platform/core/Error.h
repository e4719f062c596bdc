#pragma once

#include "platform/core/Value.h"

#include <cstdint>
#include <string>

namespace core {

// A failure as the platform reports it: a domain naming who failed, a code within that domain
// and user information (a dictionary, or null when there is none).
class Error {
public:
    Error(std::string domain, std::int64_t code, Value userInfo = {});

    const std::string& domain() const { return m_domain; }
    std::int64_t code() const { return m_code; }
    const Value& userInfo() const { return m_userInfo; }

    // "Error Domain=<domain> Code=<code> UserInfo=<user information>", the "%@" text.
    std::string description() const;

    bool operator==(const Error&) const = default;

private:
    std::string m_domain;
    std::int64_t m_code;
    Value m_userInfo;
};

} // namespace core
