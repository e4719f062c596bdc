#pragma once

#include "platform/core/Data.h"
#include "platform/gfx/FrameBudget.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

#include <cstddef>
#include <memory>

namespace gfx {

// An animated GIF, decoded lazily: making one reads what it needs to show the first frame;
// later frames are decoded as playback asks for them and kept in a frame cache.
//
// Views tell the image while they show it (beginShowing / endShowing). While at least one does,
// the cache keeps what the image's plan from its frame budget allows (see FrameBudget): every
// frame of a small GIF, a short window ahead of the frame on screen for a larger one. When the
// last one stops, the image gives its plan back and lets go of every decoded frame but the one it
// stands on (the last one handed out): an image kept for later, such as a cached preview, holds
// about one frame. The frames come back as playback asks for them again,
// starting from the frame it stood on. A memory warning brings every image down to that one frame.
//
// Everything runs on the calling (main) thread; there is no decoding in the background.
class AnimatedImage {
public:
    enum class Predrawing { Off, On };

    // A frame counts its pixels and kFrameOverheadBytes for what holds them (the image, its
    // buffer's bookkeeping, its cache slot), so thousands of tiny frames cost what they really
    // take. A GIF whose frames add up to more than kRefusedBytes is refused outright.
    static constexpr std::size_t kFrameOverheadBytes = 256;
    static constexpr std::size_t kRefusedBytes = std::size_t{250} << 20;

    // The player's default settings: no frame-cache size asked for, predrawing off, the process's
    // frame budget. Frames are decoded on the main thread, so drawing one ahead only moves the
    // work and holds a frame more per image: fresh memory for twenty stickers costs more than
    // decoding them. None when the bytes are not a GIF with at least one whole frame, or are
    // beyond the limit above.
    static std::shared_ptr<AnimatedImage> withGifData(const core::Data& bytes);
    // frameCacheSize 0 means none asked for (as the defaults); another caps the frames kept while
    // shown, within the budget. Predrawing prepares the next frame as soon as one is handed out,
    // so it is ready when playback asks.
    static std::shared_ptr<AnimatedImage> withGifData(const core::Data& bytes, std::size_t frameCacheSize,
                                                      Predrawing predrawing);
    static std::shared_ptr<AnimatedImage> withGifData(const core::Data& bytes, std::size_t frameCacheSize,
                                                      bool predrawingEnabled) {
        return withGifData(bytes, frameCacheSize, predrawingEnabled ? Predrawing::On : Predrawing::Off);
    }
    // With a budget of its own rather than the process's.
    static std::shared_ptr<AnimatedImage> withGifData(const core::Data& bytes, std::size_t frameCacheSize,
                                                      Predrawing predrawing,
                                                      std::shared_ptr<FrameBudget> budget);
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
    // The first frame, composed again if no one holds it any more.
    virtual std::shared_ptr<Image> posterImage() = 0;
    // The composed frame, decoding it if needed; none for an index out of range or a frame that
    // does not decode.
    virtual std::shared_ptr<Image> imageAtIndex(std::size_t index) = 0;

    // The frame cache: how many frames it may hold now (the plan while a view shows the image,
    // else 1), and the bytes of decoded frames it holds now and held at most since creation (each
    // frame with its overhead). A new image holds its first frame there. Stepping to the next
    // frame costs the same whatever the number of frames.
    virtual std::size_t frameCacheLimit() const = 0;
    virtual std::size_t cachedFrameBytes() const = 0;
    virtual std::size_t peakCachedFrameBytes() const = 0;
    // Frames decompressed since creation (the poster included), for tests and benchmarks.
    virtual std::size_t decodedFrameCount() const = 0;

    // Counted: every beginShowing is matched by one endShowing. Main thread only.
    void beginShowing();
    void endShowing();
    std::size_t showingCount() const { return m_showingCount; }

protected:
    // The first view began showing the image: it asks its budget for a plan.
    virtual void showingBegan() = 0;
    // The last view stopped showing the image: keep only the frame it stands on.
    virtual void showingEnded() = 0;

private:
    std::size_t m_showingCount = 0;
};

} // namespace gfx
