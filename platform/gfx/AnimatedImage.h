#pragma once

#include "platform/core/Data.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

#include <cstddef>
#include <memory>

namespace gfx {

// An animated GIF, decoded lazily: making one reads what it needs to show the first frame;
// later frames are decoded as playback asks for them and kept in a bounded frame cache.
//
// Views tell the image while they show it (beginShowing / endShowing). When the last one stops,
// the image lets go of every decoded frame but the one it stands on (the last one handed out)
// and of its working canvas: an image kept for later, such as a cached preview, holds about one
// frame besides the poster, not a frame cache. The frames come back as playback asks for them
// again, starting from the frame it stood on.
//
// Everything runs on the calling (main) thread; there is no decoding in the background.
class AnimatedImage {
public:
    enum class Predrawing { Off, On };

    // Decoded sizes that steer the automatic frame cache (no size asked for): every frame up to
    // kAllFramesBytes of decoded frames, a window of kWindowFrames up to kWindowBytes, one frame
    // beyond that; a GIF over kRefusedBytes is refused outright. A frame counts its pixels and
    // kFrameOverheadBytes for what holds them (the image, its buffer's bookkeeping, its cache
    // slot), so thousands of tiny frames cost what they really take.
    static constexpr std::size_t kFrameOverheadBytes = 256;
    static constexpr std::size_t kAllFramesBytes = std::size_t{10} << 20;
    static constexpr std::size_t kWindowBytes = std::size_t{75} << 20;
    static constexpr std::size_t kRefusedBytes = std::size_t{250} << 20;
    static constexpr std::size_t kWindowFrames = 5;

    // The player's default settings: the automatic frame cache, predrawing on. None when the
    // bytes are not a GIF with at least one whole frame, or are beyond the limits above.
    static std::shared_ptr<AnimatedImage> withGifData(const core::Data& bytes);
    // frameCacheSize 0 means none asked for (as the defaults); predrawing prepares the next frame
    // as soon as one is handed out, so it is ready when playback asks.
    static std::shared_ptr<AnimatedImage> withGifData(const core::Data& bytes, std::size_t frameCacheSize,
                                                      Predrawing predrawing);
    static std::shared_ptr<AnimatedImage> withGifData(const core::Data& bytes, std::size_t frameCacheSize,
                                                      bool predrawingEnabled) {
        return withGifData(bytes, frameCacheSize, predrawingEnabled ? Predrawing::On : Predrawing::Off);
    }
    virtual ~AnimatedImage() = default;

    virtual std::size_t frameCount() const = 0;
    // Pixels, as the image's scale is 1.
    virtual Size size() const = 0;
    // How many times the animation plays, 0 for ever. The file's NETSCAPE2.0 count is read as
    // browsers read it, the repeats after the first play (so 1 plays twice, 0 for ever); a file
    // without that record plays once.
    virtual std::size_t loopCount() const = 0;
    // Seconds, after the browsers' rule (a delay under 0.02 s plays as 0.1 s).
    virtual double delayAtIndex(std::size_t index) const = 0;
    virtual std::shared_ptr<Image> posterImage() const = 0;
    // The composed frame, decoding it if needed; none for an index out of range or a frame that
    // does not decode.
    virtual std::shared_ptr<Image> imageAtIndex(std::size_t index) = 0;

    // The frame cache: how many frames it may hold, and the bytes of decoded frames it holds now
    // and held at most since creation (each frame with its overhead). The first frame (the
    // poster) is kept apart from it, for the life of the image. Stepping to the next frame costs
    // the same whatever the number of frames.
    virtual std::size_t frameCacheLimit() const = 0;
    virtual std::size_t cachedFrameBytes() const = 0;
    virtual std::size_t peakCachedFrameBytes() const = 0;
    // Frames decompressed since creation (the poster included), for tests and benchmarks.
    virtual std::size_t decodedFrameCount() const = 0;

    // Counted: every beginShowing is matched by one endShowing. Main thread only.
    void beginShowing() { ++m_showingCount; }
    void endShowing();
    std::size_t showingCount() const { return m_showingCount; }

protected:
    // The last view stopped showing the image: keep only the frame it stands on.
    virtual void releaseUnshownFrames() = 0;

private:
    std::size_t m_showingCount = 0;
};

} // namespace gfx
