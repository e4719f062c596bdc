#pragma once

#include <cstdint>

// The label a QQ engine puts on its request record before each request-result report, so that
// the facade knows what the result belongs to. Any other value is possible and read as unknown.
using WBRequestType = std::int32_t;

inline constexpr WBRequestType WBRequestTypeShare = 0;
inline constexpr WBRequestType WBRequestTypeCheckFollow = 1;
inline constexpr WBRequestType WBRequestTypeUserInfo = 2;
inline constexpr WBRequestType WBRequestTypeFollow = 3;
