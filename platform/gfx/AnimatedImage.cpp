/*
 * Holds the factory overloads, which fill in defaults and end in GifAnimatedImage::make, and the
 * show counting that calls the subclass hooks only on the first begin and the last end.
 */
#include "platform/gfx/AnimatedImage.h"

#include "platform/gfx/GifAnimatedImage.h"

namespace gfx {

std::shared_ptr<AnimatedImage> AnimatedImage::withGifData(const core::Data& bytes) {
    return withGifData(bytes, 0, Predrawing::Off);
}

std::shared_ptr<AnimatedImage> AnimatedImage::withGifData(const core::Data& bytes, std::size_t frameCacheSize,
                                                          Predrawing predrawing) {
    return withGifData(bytes, frameCacheSize, predrawing, FrameBudget::shared());
}

std::shared_ptr<AnimatedImage> AnimatedImage::withGifData(const core::Data& bytes, std::size_t frameCacheSize,
                                                          Predrawing predrawing,
                                                          std::shared_ptr<FrameBudget> budget) {
    // A null budget gives no image at all.
    if (!budget)
        return nullptr;
    return GifAnimatedImage::make(bytes, frameCacheSize, predrawing, std::move(budget));
}

void AnimatedImage::beginShowing() {
    // Only the step from 0 to 1 calls showingBegan; nested showings just count.
    if (m_showingCount++ == 0)
        showingBegan();
}

void AnimatedImage::endShowing() {
    // An endShowing with nothing showing is ignored, so the count never wraps and showingEnded is
    // not called twice.
    if (m_showingCount == 0)
        return;
    if (--m_showingCount == 0)
        showingEnded();
}

} // namespace gfx
