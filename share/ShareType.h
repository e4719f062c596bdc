#pragma once

#include <cstdint>

// Where a share goes. A plain 32-bit code rather than an enum: callers pass any integer and the
// library answers for every value, named or not.
using ShareType = std::int32_t;

inline constexpr ShareType ShareTypeTencentOther = 2;
inline constexpr ShareType ShareTypeQZone = 6;
inline constexpr ShareType ShareTypeCopy = 21;
inline constexpr ShareType ShareTypeWeixinSession = 22;
inline constexpr ShareType ShareTypeWeixinTimeline = 23;
inline constexpr ShareType ShareTypeQQ = 24;
