#pragma once

#include "platform/gfx/AnimatedImage.h"
#include "platform/gfx/FrameBudget.h"
#include "platform/gfx/GifComposer.h"
#include "platform/gfx/GifDecoder.h"

#include <memory>
#include <optional>
#include <vector>

namespace gfx {

// The AnimatedImage of a GIF file. It holds the file and a decoder open on it, and a cache of
// composed frames. The first frame, composed at creation, is the poster; it is kept like any
// other frame (while the cache or someone else holds it) and composed again when asked for after
// it went, so a playing image does not hold a frame more for the life of the image.
//
// The cache keeps the frames playback will reach next: after frame i is handed out, it keeps
// frames i, i+1, ... up to its limit (wrapping round), and drops the rest. Keeping the most
// recently used frames instead would miss on every frame of a looping animation larger than the
// cache. Frames live in one slot per frame; moving the window looks only at the slots that leave
// it, so a step to the next frame costs the same for 3 frames or 40,000. The limit is the plan
// the budget gives while a view shows the image, and 1 otherwise; whenever it changes the cache
// first comes down to the frame last handed out.
//
// Frames are composed in buffers from the budget's pool and handed out without a copy: the
// composer's canvas becomes the frame, and the next frame starts from a copy of it in another
// buffer (one copy per frame either way). Only a frame that disposes to previous leaves its
// canvas with the composer, which needs what lay under it. While no view shows the image the
// composer lets go of its canvas; playback then goes on from the frame last handed out without
// going back to the first (unless that frame disposes to previous, whose saved area went with the
// canvas).
class GifAnimatedImage final : public AnimatedImage, private FrameBudget::Holder {
public:
    static std::shared_ptr<GifAnimatedImage> make(const core::Data& bytes, std::size_t frameCacheSize,
                                                  Predrawing predrawing, std::shared_ptr<FrameBudget> budget);
    ~GifAnimatedImage();
    GifAnimatedImage(const GifAnimatedImage&) = delete;
    GifAnimatedImage& operator=(const GifAnimatedImage&) = delete;

    std::size_t frameCount() const override { return m_decoder->frames().size(); }
    Size size() const override { return {double(m_decoder->width()), double(m_decoder->height())}; }
    std::size_t loopCount() const override;
    double delayAtIndex(std::size_t index) const override;
    std::shared_ptr<Image> posterImage() override;
    std::shared_ptr<Image> imageAtIndex(std::size_t index) override;

    std::size_t frameCacheLimit() const override { return m_cacheLimit; }
    std::size_t cachedFrameBytes() const override { return m_cachedBytes; }
    std::size_t peakCachedFrameBytes() const override { return m_peakCachedBytes; }
    std::size_t decodedFrameCount() const override { return m_composer.decodedFrameCount(); }

protected:
    void showingBegan() override;
    void showingEnded() override;

private:
    GifAnimatedImage(std::unique_ptr<GifDecoder> decoder, Predrawing predrawing,
                     std::shared_ptr<FrameBudget> budget);
    void dropToOneFrame() override;
    std::shared_ptr<Image> frame(std::size_t index);
    // The composed canvas as a frame image, taken from the composer or copied when it keeps it.
    std::shared_ptr<Image> frameFromCanvas(std::size_t index);
    void keepWindowFrom(std::size_t start);
    // Down to the frame last handed out, the composer's canvas let go of.
    void keepOnlyCurrentFrame();
    void store(std::size_t index, std::shared_ptr<Image> image);
    void dropSlot(std::size_t index);
    // Brings the composer to just before index: from the frame before when it is still here and
    // the composer has nothing to go on, else from the first frame.
    void prepareComposerFor(std::size_t index);
    // Composes the first frame anew.
    std::shared_ptr<Image> composeFirstFrame();
    std::size_t pixelCount() const;

    std::unique_ptr<GifDecoder> m_decoder;
    GifComposer m_composer;
    Predrawing m_predrawing;
    std::shared_ptr<FrameBudget> m_budget;
    std::size_t m_asked = 0;
    // While anyone holds it.
    std::weak_ptr<Image> m_firstFrame;
    std::vector<std::shared_ptr<Image>> m_cache; // one slot per frame
    std::optional<std::size_t> m_windowStart;
    // The frame composed last, which the next one starts from, whether or not the cache kept it.
    std::shared_ptr<Image> m_lastComposed;
    std::size_t m_lastComposedIndex = 0;
    std::size_t m_cachedFrames = 0;
    std::size_t m_cacheLimit = 1;
    std::size_t m_frameBytes = 0;
    std::size_t m_cachedBytes = 0;
    std::size_t m_peakCachedBytes = 0;
};

} // namespace gfx
