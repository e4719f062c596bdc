/*
 * Tests the voice encoder by feeding it synthesized sine tones and checking the encoded bytes in
 * two ways. readPackets splits the output into Ogg packets with libogg, so the first test can
 * inspect the Opus headers, the frame durations and the final granule position. The second test
 * decodes the whole file with opusfile and compares its length and loudness with the input. A
 * third test checks that a null or empty input yields no file.
 */
#include "platform/services/feedback/VoiceEncoder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <opus/opus.h>
#include <opus/opusfile.h>
#include <vector>

using feedback::VoiceEncoder;

namespace {

// Builds a mono tone of the given length at the encoder's rate with amplitude 8000, so 1.5 s gives
// 24000 samples. The phase divides by 16000 directly, so it assumes sampleRate is 16000.
std::vector<std::int16_t> tone(double seconds, double hertz = 440) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * VoiceEncoder::sampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * hertz * static_cast<double>(i) / 16000.0));
    return samples;
}

// Gathers what walking the Ogg pages yields: every packet in order, the last non-negative granule
// position, how many streams began, and whether any page carried the end-of-stream flag.
struct OggPackets {
    std::vector<std::vector<unsigned char>> packets;
    std::int64_t lastGranule = -1;
    int streams = 0;
    bool endOfStream = false;
};

// Gives the whole file to the sync layer as one buffer, then pulls pages and drains each page's
// packets. Only one stream state exists, so a second beginning page would reinitialise it; the
// tests assert a single stream.
OggPackets readPackets(const core::Data& file) {
    OggPackets out;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
    std::copy(file.begin(), file.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));
    ogg_stream_state stream;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (ogg_page_bos(&page)) {
            ++out.streams;
            ogg_stream_init(&stream, ogg_page_serialno(&page));
        }
        ogg_stream_pagein(&stream, &page);
        // A page on which no packet ends carries granule position -1, so only non-negative values
        // are kept.
        if (ogg_page_granulepos(&page) >= 0)
            out.lastGranule = ogg_page_granulepos(&page);
        out.endOfStream = out.endOfStream || ogg_page_eos(&page);
        ogg_packet packet;
        while (ogg_stream_packetout(&stream, &packet) == 1)
            out.packets.emplace_back(packet.packet, packet.packet + packet.bytes);
    }
    // The stream state is initialised only on a beginning page, so it is cleared only when one was
    // seen.
    if (out.streams)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return out;
}

} // namespace

TEST(VoiceEncoderTest, WritesAnOggOpusFileOfTwentyMillisecondFrames) {
    auto samples = tone(1.5);
    auto file = VoiceEncoder::encode(samples.data(), samples.size());
    ASSERT_TRUE(file);
    auto ogg = readPackets(*file);
    ASSERT_EQ(ogg.streams, 1);
    EXPECT_TRUE(ogg.endOfStream);
    ASSERT_GT(ogg.packets.size(), 2u);
    // In Ogg Opus the first packet is the identification header, magic "OpusHead" with the channel
    // count at byte 9. The second is the comment header "OpusTags", and the rest are audio.
    EXPECT_EQ(std::string(ogg.packets[0].begin(), ogg.packets[0].begin() + 8), "OpusHead");
    EXPECT_EQ(ogg.packets[0][9], 1); // one channel
    EXPECT_EQ(std::string(ogg.packets[1].begin(), ogg.packets[1].begin() + 8), "OpusTags");
    // Opus reports packet durations at 48 kHz whatever the input rate, so each 20 ms frame must
    // count 960 samples.
    for (std::size_t i = 2; i < ogg.packets.size(); ++i)
        EXPECT_EQ(opus_packet_get_nb_samples(ogg.packets[i].data(),
                                             static_cast<opus_int32>(ogg.packets[i].size()), 48000),
                  960) // 20 ms at 48 kHz
            << "packet " << i;
    // Pre-skip is a little-endian 16-bit field at bytes 10 and 11 of OpusHead. Granule positions
    // include it, so subtracting leaves the playable length: 1.5 × 48000 = 72000.
    int preSkip = ogg.packets[0][10] | ogg.packets[0][11] << 8;
    EXPECT_EQ(ogg.lastGranule - preSkip, 1.5 * 48000); // the granule positions end exactly at the input's end
}

TEST(VoiceEncoderTest, DecodesBackToTheSameLengthAndSound) {
    auto samples = tone(2.0);
    auto file = VoiceEncoder::encode(samples.data(), samples.size());
    ASSERT_TRUE(file);
    int error = 0;
    OggOpusFile* of = op_open_memory(file->bytes(), file->size(), &error);
    ASSERT_NE(of, nullptr) << error;
    // The header keeps the original input rate, while opusfile always decodes at 48 kHz.
    EXPECT_EQ(op_head(of, -1)->input_sample_rate, 16000u);
    EXPECT_EQ(op_channel_count(of, -1), 1);
    std::vector<opus_int16> decoded;
    // 5760 samples is 120 ms at 48 kHz, the longest Opus packet for one channel.
    opus_int16 buffer[5760];
    int n;
    while ((n = op_read(of, buffer, 5760, nullptr)) > 0)
        decoded.insert(decoded.end(), buffer, buffer + n);
    op_free(of);
    // Two seconds at 48 kHz is 96000 samples; the 0.02 s tolerance is 960 samples, one frame.
    EXPECT_NEAR(static_cast<double>(decoded.size()) / 48000.0, 2.0, 0.02);
    // The tone comes back: its loudness in the middle second is close to the original's.
    double energy = 0;
    // Indices 24000 to 72000 span 0.5 s to 1.5 s at 48 kHz, away from both ends. A sine of
    // amplitude 8000 has RMS 8000/√2 ≈ 5657, with 1500 allowed for lossy coding.
    for (std::size_t i = 24000; i < 72000; ++i)
        energy += static_cast<double>(decoded[i]) * decoded[i];
    double rms = std::sqrt(energy / 48000);
    EXPECT_NEAR(rms, 8000 / std::sqrt(2.0), 1500);
}

// A null pointer with a nonzero count and a valid pointer with count zero must both give nullopt.
TEST(VoiceEncoderTest, NothingToEncodeGivesNothing) {
    std::int16_t one = 0;
    EXPECT_EQ(VoiceEncoder::encode(nullptr, 10), std::nullopt);
    EXPECT_EQ(VoiceEncoder::encode(&one, 0), std::nullopt);
}
