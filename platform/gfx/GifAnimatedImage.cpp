#include "platform/gfx/GifAnimatedImage.h"

#include <algorithm>

namespace gfx {

std::shared_ptr<GifAnimatedImage> GifAnimatedImage::make(const core::Data& bytes, std::size_t frameCacheSize,
                                                         Predrawing predrawing) {
    auto decoder = GifDecoder::open(bytes);
    if (!decoder)
        return nullptr;
    std::size_t frameBytes = std::size_t(decoder->width()) * std::size_t(decoder->height()) * 4;
    // Stop scanning as soon as the frames add up to more than we would ever hold.
    std::size_t maxFrames = kRefusedBytes / frameBytes;
    if (maxFrames == 0 || !decoder->scan(maxFrames + 1) || decoder->frames().size() > maxFrames)
        return nullptr;

    std::size_t frames = decoder->frames().size();
    std::size_t total = frames * frameBytes;
    std::size_t limit = 1;
    if (frameCacheSize > 0)
        limit = std::min(frameCacheSize, frames);
    else if (total <= kAllFramesBytes)
        limit = frames;
    else if (total <= kWindowBytes)
        limit = std::min(kWindowFrames, frames);

    std::shared_ptr<GifAnimatedImage> image(new GifAnimatedImage(std::move(decoder), predrawing));
    image->m_frameBytes = frameBytes;
    image->m_cacheLimit = limit;
    if (!image->m_composer.composeTo(0))
        return nullptr;
    // The canvas becomes the poster without a copy; the composer takes a copy back only when
    // playback moves on to the second frame.
    image->m_poster = Image::fromPixels(image->m_decoder->width(), image->m_decoder->height(),
                                        image->m_composer.takeCanvas(), 1.0);
    if (!image->m_poster)
        return nullptr;
    return image;
}

GifAnimatedImage::GifAnimatedImage(std::unique_ptr<GifDecoder> decoder, Predrawing predrawing)
    : m_decoder(std::move(decoder)), m_composer(*m_decoder), m_predrawing(predrawing) {}

std::size_t GifAnimatedImage::loopCount() const {
    return static_cast<std::size_t>(m_decoder->loopCount().value_or(1));
}

double GifAnimatedImage::delayAtIndex(std::size_t index) const {
    if (index >= frameCount())
        return 0;
    int centiseconds = m_decoder->frames()[index].delayCentiseconds;
    // Browsers play very short delays (often 0, written by tools that meant "as fast as
    // possible") at 0.1 s; we follow them so stickers run at the speed people know.
    return centiseconds < 2 ? 0.1 : centiseconds / 100.0;
}

bool GifAnimatedImage::inWindow(std::size_t index, std::size_t start) const {
    std::size_t n = frameCount();
    return (index + n - start) % n < m_cacheLimit;
}

void GifAnimatedImage::keepWindowFrom(std::size_t start) {
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (inWindow(it->first, start)) {
            ++it;
        } else {
            m_cachedBytes -= m_frameBytes;
            it = m_cache.erase(it);
        }
    }
}

void GifAnimatedImage::store(std::size_t index, std::shared_ptr<Image> image) {
    if (m_cache.size() >= m_cacheLimit)
        return;
    m_cache.emplace(index, std::move(image));
    m_cachedBytes += m_frameBytes;
    m_peakCachedBytes = std::max(m_peakCachedBytes, m_cachedBytes);
}

std::shared_ptr<Image> GifAnimatedImage::frame(std::size_t index) {
    if (auto it = m_cache.find(index); it != m_cache.end())
        return it->second;
    std::shared_ptr<Image> image;
    if (index == 0) {
        image = m_poster;
    } else {
        prepareComposerFor(index);
        if (!m_composer.composeTo(index))
            return nullptr;
        image = Image::fromPixels(m_decoder->width(), m_decoder->height(), m_composer.canvas(), 1.0);
        if (!image)
            return nullptr;
    }
    store(index, image);
    return image;
}

void GifAnimatedImage::prepareComposerFor(std::size_t index) {
    std::size_t next = m_composer.nextIndex();
    if (next != 0 && index + 1 >= next)
        return; // the composer is at or before the frame: it goes on from there
    if (next == 0) {
        // The canvas was let go of (or never made): the frame before, when it is still here,
        // saves composing from the first frame again.
        auto before = m_cache.find(index - 1);
        if (before != m_cache.end() && m_composer.resumeAfter(index - 1, before->second->pixels()))
            return;
    }
    // Going back (a new loop) starts from the poster rather than decoding frame 0 again.
    m_composer.restartFromFirstFrame(m_poster->pixels());
}

void GifAnimatedImage::releaseUnshownFrames() {
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (it->first == m_current) {
            ++it;
        } else {
            m_cachedBytes -= m_frameBytes;
            it = m_cache.erase(it);
        }
    }
    m_composer.releaseCanvas();
}

std::shared_ptr<Image> GifAnimatedImage::imageAtIndex(std::size_t index) {
    if (index >= frameCount())
        return nullptr;
    m_current = index;
    keepWindowFrom(index);
    auto image = frame(index);
    if (m_predrawing == Predrawing::On && m_cacheLimit >= 2 && frameCount() > 1)
        frame((index + 1) % frameCount());
    return image;
}

} // namespace gfx
