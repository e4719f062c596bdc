#pragma once

#include <cstdint>

// The kind of a WeChat message. A plain 32-bit code: callers may pass any number, and the engine
// sends a number it does not know as text.
using WeixinMessageType = std::int32_t;

inline constexpr WeixinMessageType WeixinMessageTypeAppExtend = 0;
inline constexpr WeixinMessageType WeixinMessageTypeImage = 1;
inline constexpr WeixinMessageType WeixinMessageTypeText = 2;
inline constexpr WeixinMessageType WeixinMessageTypeMusic = 3;
inline constexpr WeixinMessageType WeixinMessageTypeEmoticon = 4;
