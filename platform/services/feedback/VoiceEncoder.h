#pragma once

#include "platform/core/Data.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace feedback {

// Encodes 16 kHz mono speech as an Ogg Opus file (RFC 7845) through libopusenc: 20 ms Opus
// frames, OpusHead and OpusTags headers and granule positions that any standard player reads.
class VoiceEncoder {
public:
    static constexpr int sampleRate = 16000;
    static constexpr int bitrate = 24000;

    // None when there are no samples or libopusenc fails.
    static std::optional<core::Data> encode(const std::int16_t* samples, std::size_t count);
};

} // namespace feedback
