#include "platform/services/feedback/WavFile.h"

#include "platform/core/FileManager.h"

#include <cstring>

namespace feedback {

namespace {

std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatExtensible = 0xFFFE;
// A recorded voice message: 32 KB a second, so about a quarter of an hour.
constexpr std::size_t maxFileBytes = std::size_t{32} << 20;

} // namespace

std::optional<std::vector<std::int16_t>> WavFile::readMono16k(const std::string& path) {
    auto bytes = core::FileManager::readFile(path, maxFileBytes);
    if (!bytes)
        return std::nullopt;
    return parseMono16k(*bytes);
}

std::optional<std::vector<std::int16_t>> WavFile::parseMono16k(const core::Data& bytes) {
    const std::uint8_t* p = bytes.bytes();
    std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return std::nullopt;
    bool formatOk = false;
    bool formatSeen = false;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t offset = 12;
    while (offset + 8 <= size) {
        const std::uint8_t* chunk = p + offset;
        std::size_t chunkSize = le32(chunk + 4);
        std::size_t body = offset + 8;
        if (chunkSize > size - body)
            return std::nullopt; // truncated
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16)
                return std::nullopt;
            const std::uint8_t* f = p + body;
            std::uint16_t format = le16(f);
            // The extensible form names its real format in the first two bytes of its sub-format.
            if (format == formatExtensible && chunkSize >= 40)
                format = le16(f + 24);
            formatSeen = true;
            formatOk =
                format == formatPcm && le16(f + 2) == 1 && le32(f + 4) == sampleRate && le16(f + 14) == 16;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = p + body;
            dataSize = chunkSize;
            break;
        }
        offset = body + chunkSize + (chunkSize & 1); // chunks are padded to even sizes
    }
    // The format must come before the samples; half a sample means a cut file.
    if (!formatSeen || !formatOk || !data || dataSize == 0 || dataSize % 2 != 0)
        return std::nullopt;
    std::vector<std::int16_t> samples(dataSize / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(le16(data + 2 * i));
    return samples;
}

} // namespace feedback
