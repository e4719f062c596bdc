#pragma once

#include "platform/core/Data.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

#include <cstddef>
#include <memory>

namespace gfx {

// An animated GIF, decoded lazily: making one reads what it needs to show the first frame;
// later frames are decoded as playback asks for them and kept in a bounded frame cache.
class AnimatedImage {
public:
    // The player's default settings (the cache follows the decoded size of all frames).
    static std::shared_ptr<AnimatedImage> withGifData(const core::Data& bytes);
    // frameCacheSize 0 means none asked for (as the defaults); predrawing prepares frames ahead
    // of playback.
    static std::shared_ptr<AnimatedImage> withGifData(const core::Data& bytes, std::size_t frameCacheSize,
                                                      bool predrawingEnabled);
    virtual ~AnimatedImage() = default;

    virtual std::size_t frameCount() const = 0;
    // Pixels, as the image's scale is 1.
    virtual Size size() const = 0;
    // 0 plays forever.
    virtual std::size_t loopCount() const = 0;
    // Seconds, after the browsers' rule (a delay under 0.02 s plays as 0.1 s).
    virtual double delayAtIndex(std::size_t index) const = 0;
    virtual std::shared_ptr<Image> posterImage() const = 0;
    // The composed frame, decoding it if needed; none for an index out of range or a frame that
    // does not decode.
    virtual std::shared_ptr<Image> imageAtIndex(std::size_t index) = 0;
};

} // namespace gfx
