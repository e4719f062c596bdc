/*
 * Turns 16-bit mono samples into a complete Ogg Opus file in memory. libopusenc hands its pages to
 * appendBytes, which grows a local vector; the deleters free the encoder and comments on every
 * exit. The vector becomes the result only after the encoder has been drained and destroyed.
 */
#include "platform/services/feedback/VoiceEncoder.h"

#include <climits>
#include <memory>
#include <opus/opusenc.h>
#include <vector>

namespace feedback {

namespace {

int appendBytes(void* user, const unsigned char* bytes, opus_int32 length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(user);
    out->insert(out->end(), bytes, bytes + length);
    // Returning 0 tells libopusenc the write succeeded.
    return 0;
}

// The output is a vector, so there is nothing to close.
int closeNothing(void*) {
    return 0;
}

struct EncoderDeleter {
    void operator()(OggOpusEnc* encoder) const { ope_encoder_destroy(encoder); }
};
struct CommentsDeleter {
    void operator()(OggOpusComments* comments) const { ope_comments_destroy(comments); }
};

} // namespace

std::optional<core::Data> VoiceEncoder::encode(const std::int16_t* samples, std::size_t count) {
    // ope_encoder_write takes the sample count as an int, so larger counts are refused.
    if (!samples || count == 0 || count > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    std::unique_ptr<OggOpusComments, CommentsDeleter> comments(ope_comments_create());
    if (!comments)
        return std::nullopt;
    // Encoded in memory, so that a failure never leaves half a file behind.
    std::vector<std::uint8_t> out;
    OpusEncCallbacks callbacks{appendBytes, closeNothing};
    int error = OPE_OK;
    std::unique_ptr<OggOpusEnc, EncoderDeleter> encoder(
        ope_encoder_create_callbacks(&callbacks, &out, comments.get(), sampleRate, 1, 0, &error));
    if (!encoder || error != OPE_OK)
        return std::nullopt;
    if (ope_encoder_ctl(encoder.get(), OPUS_SET_EXPERT_FRAME_DURATION(OPUS_FRAMESIZE_20_MS)) != OPE_OK ||
        ope_encoder_ctl(encoder.get(), OPUS_SET_SIGNAL(OPUS_SIGNAL_VOICE)) != OPE_OK ||
        ope_encoder_ctl(encoder.get(), OPUS_SET_BITRATE(bitrate)) != OPE_OK)
        return std::nullopt;
    if (ope_encoder_write(encoder.get(), samples, static_cast<int>(count)) != OPE_OK ||
        ope_encoder_drain(encoder.get()) != OPE_OK)
        return std::nullopt;
    // The encoder holds a pointer to out, so it goes before out is moved.
    encoder.reset();
    return core::Data(std::move(out));
}

} // namespace feedback
