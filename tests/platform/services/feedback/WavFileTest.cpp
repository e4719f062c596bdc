/*
 * Tests WAV parsing on RIFF files built byte by byte. put16 and put32 write little-endian
 * integers, fmtChunk and dataChunk build the two chunks from a WavLayout, riff adds the RIFF/WAVE
 * header, and wav joins them with a fixed set of samples. The first test expects plain, extensible
 * and padded-chunk files to parse back to those samples. The second changes one field or truncates
 * the file and expects nullopt, as it also does for an unreadable path.
 */
#include "platform/services/feedback/WavFile.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using feedback::WavFile;

namespace {

// The defaults describe the accepted layout: PCM format 1, mono, 16 kHz, 16 bits. extensible
// switches the tag to 0xFFFE and carries the real format in subFormat.
struct WavLayout {
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 16000;
    std::uint16_t bits = 16;
    bool extensible = false;
    std::uint16_t subFormat = 1;
};

void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

std::string fmtChunk(const WavLayout& layout) {
    std::string body;
    put16(body, layout.extensible ? 0xFFFE : layout.format);
    put16(body, layout.channels);
    put32(body, layout.rate);
    // Byte rate and block align follow from the other fields: 16000 × 1 × 16 / 8 = 32000 bytes per
    // second and a block align of 2.
    put32(body, layout.rate * layout.channels * layout.bits / 8);
    put16(body, static_cast<std::uint16_t>(layout.channels * layout.bits / 8));
    put16(body, layout.bits);
    // The extension holds cbSize 22, valid bits and channel mask 4, then a 16-byte sub-format GUID
    // whose first two bytes are the format code and whose other 14 bytes are fixed.
    if (layout.extensible) {
        put16(body, 22);
        put16(body, layout.bits);
        put32(body, 4);
        put16(body, layout.subFormat);
        body += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::string chunk = "fmt ";
    put32(chunk, static_cast<std::uint32_t>(body.size()));
    return chunk + body;
}

// declaredBytes is written as the chunk size regardless of the samples appended, so a case can
// declare more or fewer bytes than are present.
std::string dataChunk(const std::vector<std::int16_t>& samples, std::uint32_t declaredBytes) {
    std::string chunk = "data";
    put32(chunk, declaredBytes);
    for (auto s : samples)
        put16(chunk, static_cast<std::uint16_t>(s));
    return chunk;
}

std::string riff(const std::string& chunks) {
    std::string out = "RIFF";
    // The RIFF size counts the "WAVE" tag as well as the chunks, hence the extra 4.
    put32(out, static_cast<std::uint32_t>(chunks.size() + 4));
    return out + "WAVE" + chunks;
}

core::Data bytes(const std::string& s) {
    return core::Data(s.data(), s.size());
}

// Covers zero, small values of both signs and the 16-bit extremes, so any mishandling of the sign
// shows.
const std::vector<std::int16_t> samples{0, 1000, -1000, 32767, -32768, 7};

std::string wav(const WavLayout& layout = {}) {
    return riff(fmtChunk(layout) + dataChunk(samples, static_cast<std::uint32_t>(samples.size() * 2)));
}

} // namespace

TEST(WavFileTest, ReadsSixteenKilohertzMonoPcm) {
    EXPECT_EQ(WavFile::parseMono16k(bytes(wav())), samples);
    WavLayout extensible;
    extensible.extensible = true;
    EXPECT_EQ(WavFile::parseMono16k(bytes(wav(extensible))), samples);
    // Unknown chunks (an odd-sized one, padded) before the samples are stepped over.
    std::string list = "LIST";
    put32(list, 3);
    list += std::string("abc\0", 4);
    EXPECT_EQ(WavFile::parseMono16k(bytes(riff(
                  fmtChunk({}) + list + dataChunk(samples, static_cast<std::uint32_t>(samples.size() * 2))))),
              samples);
}

TEST(WavFileTest, RefusesOtherFormatsAndCutFiles) {
    auto layout = [](auto change) {
        WavLayout s;
        change(s);
        return wav(s);
    };
    std::string good = wav();
    // Each case differs from the accepted file in one way. "Cut in a chunk header" keeps the
    // 12-byte RIFF header, the 24-byte fmt chunk (8 of header, 16 of body) and the 4-byte data id,
    // but not its size. "Half a sample" declares 1 byte. "Short format" declares a 4-byte fmt
    // body, too small for its fields.
    const std::pair<const char*, std::string> cases[] = {
        {"8 kHz", layout([](WavLayout& s) { s.rate = 8000; })},
        {"44.1 kHz", layout([](WavLayout& s) { s.rate = 44100; })},
        {"stereo", layout([](WavLayout& s) { s.channels = 2; })},
        {"8-bit", layout([](WavLayout& s) { s.bits = 8; })},
        {"float", layout([](WavLayout& s) { s.format = 3; })},
        {"extensible float", layout([](WavLayout& s) {
             s.extensible = true;
             s.subFormat = 3;
         })},
        {"cut in the samples", good.substr(0, good.size() - 3)},
        {"cut in a chunk header", good.substr(0, 12 + 24 + 4)},
        {"half a sample", riff(fmtChunk({}) + dataChunk({}, 1) + "x")},
        {"no samples", riff(fmtChunk({}) + dataChunk({}, 0))},
        {"samples before the format", riff(dataChunk(samples, 12) + fmtChunk({}))},
        {"no format", riff(dataChunk(samples, 12))},
        {"short format",
         riff("fmt " + std::string("\x04\x00\x00\x00\x01\x00\x01\x00", 8) + dataChunk(samples, 12))},
        {"not RIFF", "RIFX" + good.substr(4)},
        {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12)},
        {"empty", ""},
    };
    for (auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(WavFile::parseMono16k(bytes(file)), std::nullopt);
    }
    // A path that cannot be read also yields nullopt.
    EXPECT_EQ(WavFile::readMono16k("/nonexistent/voice.wav"), std::nullopt);
}
