#pragma once

#include "platform/core/Data.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace feedback {

// Reads the samples of a RIFF/WAVE file that holds 16 kHz mono 16-bit PCM. Any other format, a
// data chunk running past the end of the file or a file without samples gives none.
class WavFile {
public:
    static constexpr std::uint32_t sampleRate = 16000;

    static std::optional<std::vector<std::int16_t>> readMono16k(const std::string& path);
    static std::optional<std::vector<std::int16_t>> parseMono16k(const core::Data& bytes);
};

} // namespace feedback
