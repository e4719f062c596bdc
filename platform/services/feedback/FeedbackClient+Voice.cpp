/*
 * Stores voice messages: samples are encoded, written to Voices under a fresh identifier, and only
 * then added to the conversation as a user entry, so an entry never names a file that failed to
 * write.
 */
#include "platform/core/FileManager.h"
#include "platform/services/feedback/FeedbackClient.h"
#include "platform/services/feedback/VoiceEncoder.h"
#include "platform/services/feedback/WavFile.h"

namespace feedback {

bool FeedbackClient::postVoice(const std::vector<std::int16_t>& samples) {
    if (!m_voiceEnabled || samples.empty())
        return false;
    // An empty result means encoding failed and nothing is stored.
    auto ogg = VoiceEncoder::encode(samples.data(), samples.size());
    if (!ogg)
        return false;
    std::string id = newIdentifier();
    core::FileManager::createDirectories(voicesFolder());
    if (!core::FileManager::writeAtomically(voicesFolder() + "/" + id + ".opus", *ogg))
        return false;
    // The length in seconds is the sample count over the fixed rate, e.g. 48000 samples give 3.0.
    addUserEntry(
        {{"audio_id", id},
         {"audio_length", static_cast<double>(samples.size()) / static_cast<double>(voiceSampleRate)}});
    return true;
}

bool FeedbackClient::postVoiceFile(const std::string& wavPath) {
    if (!m_voiceEnabled)
        return false;
    // The file is read and checked here; postVoice then re-checks the switch and that samples
    // exist.
    auto samples = WavFile::readMono16k(wavPath);
    return samples && postVoice(*samples);
}

} // namespace feedback
