#pragma once

#include "platform/gfx/AnimatedImage.h"
#include "platform/gfx/GifComposer.h"
#include "platform/gfx/GifDecoder.h"

#include <memory>
#include <optional>
#include <vector>

namespace gfx {

// The AnimatedImage of a GIF file. It holds the file and a decoder open on it, the poster (the
// first frame, composed at creation), and a cache of composed frames.
//
// The cache keeps the frames playback will reach next: after frame i is handed out, it keeps
// frames i, i+1, ... up to its limit (wrapping round), and drops the rest. Keeping the most
// recently used frames instead would miss on every frame of a looping animation larger than the
// cache. Frames live in one slot per frame; moving the window looks only at the slots that leave
// it, so a step to the next frame costs the same for 3 frames or 40,000. While no view shows the
// image, the cache keeps only the frame last handed out, and the composer lets go of its canvas;
// playback then goes on from that frame without going back to the first (unless the frame
// disposes to previous, whose saved area went with the canvas).
class GifAnimatedImage final : public AnimatedImage {
public:
    static std::shared_ptr<GifAnimatedImage> make(const core::Data& bytes, std::size_t frameCacheSize,
                                                  Predrawing predrawing);
    GifAnimatedImage(const GifAnimatedImage&) = delete;
    GifAnimatedImage& operator=(const GifAnimatedImage&) = delete;

    std::size_t frameCount() const override { return m_decoder->frames().size(); }
    Size size() const override { return {double(m_decoder->width()), double(m_decoder->height())}; }
    std::size_t loopCount() const override;
    double delayAtIndex(std::size_t index) const override;
    std::shared_ptr<Image> posterImage() const override { return m_poster; }
    std::shared_ptr<Image> imageAtIndex(std::size_t index) override;

    std::size_t frameCacheLimit() const override { return m_cacheLimit; }
    std::size_t cachedFrameBytes() const override { return m_cachedBytes; }
    std::size_t peakCachedFrameBytes() const override { return m_peakCachedBytes; }
    std::size_t decodedFrameCount() const override { return m_composer.decodedFrameCount(); }

protected:
    void releaseUnshownFrames() override;

private:
    GifAnimatedImage(std::unique_ptr<GifDecoder> decoder, Predrawing predrawing);
    std::shared_ptr<Image> frame(std::size_t index);
    void keepWindowFrom(std::size_t start);
    void store(std::size_t index, std::shared_ptr<Image> image);
    // Brings the composer to just before index: from the cached frame before it when the
    // composer has nothing to go on, else from the poster.
    void prepareComposerFor(std::size_t index);

    std::unique_ptr<GifDecoder> m_decoder;
    GifComposer m_composer;
    Predrawing m_predrawing;
    std::shared_ptr<Image> m_poster;
    std::vector<std::shared_ptr<Image>> m_cache; // one slot per frame
    std::optional<std::size_t> m_windowStart;
    std::size_t m_cachedFrames = 0;
    std::size_t m_cacheLimit = 1;
    std::size_t m_frameBytes = 0;
    std::size_t m_cachedBytes = 0;
    std::size_t m_peakCachedBytes = 0;
};

} // namespace gfx
