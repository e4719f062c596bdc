#include "platform/gfx/AnimatedImage.h"

#include "platform/gfx/GifAnimatedImage.h"

namespace gfx {

std::shared_ptr<AnimatedImage> AnimatedImage::withGifData(const core::Data& bytes) {
    return withGifData(bytes, 0, Predrawing::On);
}

std::shared_ptr<AnimatedImage> AnimatedImage::withGifData(const core::Data& bytes, std::size_t frameCacheSize,
                                                          Predrawing predrawing) {
    return GifAnimatedImage::make(bytes, frameCacheSize, predrawing);
}

void AnimatedImage::endShowing() {
    if (m_showingCount == 0)
        return;
    if (--m_showingCount == 0)
        releaseUnshownFrames();
}

} // namespace gfx
