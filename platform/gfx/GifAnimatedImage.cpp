#include "platform/gfx/GifAnimatedImage.h"

#include <algorithm>

namespace gfx {

std::shared_ptr<GifAnimatedImage> GifAnimatedImage::make(const core::Data& bytes, std::size_t frameCacheSize,
                                                         Predrawing predrawing,
                                                         std::shared_ptr<FrameBudget> budget) {
    auto decoder = GifDecoder::open(bytes);
    if (!decoder)
        return nullptr;
    std::size_t frameBytes =
        std::size_t(decoder->width()) * std::size_t(decoder->height()) * 4 + kFrameOverheadBytes;
    // Stop scanning as soon as the frames add up to more than we would ever hold.
    std::size_t maxFrames = kRefusedBytes / frameBytes;
    if (maxFrames == 0 || !decoder->scan(maxFrames + 1) || decoder->frames().size() > maxFrames)
        return nullptr;

    std::size_t frames = decoder->frames().size();
    std::shared_ptr<GifAnimatedImage> image(
        new GifAnimatedImage(std::move(decoder), predrawing, std::move(budget)));
    image->m_frameBytes = frameBytes;
    image->m_asked = frameCacheSize;
    image->m_cache.resize(frames);
    // The image stands on its first frame until playback moves on.
    image->m_windowStart = 0;
    if (!image->frame(0))
        return nullptr;
    return image;
}

GifAnimatedImage::GifAnimatedImage(std::unique_ptr<GifDecoder> decoder, Predrawing predrawing,
                                   std::shared_ptr<FrameBudget> budget)
    : m_decoder(std::move(decoder)), m_composer(*m_decoder), m_predrawing(predrawing),
      m_budget(std::move(budget)) {}

GifAnimatedImage::~GifAnimatedImage() {
    m_budget->release(*this);
    m_budget->giveBack(m_composer.takeCanvas());
}

std::size_t GifAnimatedImage::pixelCount() const {
    return std::size_t(m_decoder->width()) * std::size_t(m_decoder->height());
}

std::size_t GifAnimatedImage::loopCount() const {
    auto repeats = m_decoder->loopCount();
    if (!repeats)
        return 1;
    return *repeats == 0 ? 0 : static_cast<std::size_t>(*repeats) + 1;
}

double GifAnimatedImage::delayAtIndex(std::size_t index) const {
    if (index >= frameCount())
        return 0;
    int centiseconds = m_decoder->frames()[index].delayCentiseconds;
    // Browsers play very short delays (often 0, written by tools that meant "as fast as
    // possible") at 0.1 s; we follow them so stickers run at the speed people know.
    return centiseconds < 2 ? 0.1 : centiseconds / 100.0;
}

void GifAnimatedImage::dropSlot(std::size_t index) {
    auto& slot = m_cache[index];
    if (!slot)
        return;
    slot.reset();
    --m_cachedFrames;
    m_cachedBytes -= m_frameBytes;
}

void GifAnimatedImage::keepWindowFrom(std::size_t start) {
    std::size_t n = frameCount();
    if (!m_windowStart) {
        m_windowStart = start;
        return;
    }
    // The old window holds frames old + k for k < limit. Moving it on by d leaves behind those
    // with k < d, except the ones its far end takes in again on wrapping round (k < d + limit - n).
    std::size_t d = (start + n - *m_windowStart) % n;
    std::size_t first = d + m_cacheLimit > n ? d + m_cacheLimit - n : 0;
    std::size_t last = std::min(d, m_cacheLimit);
    for (std::size_t k = first; k < last; ++k)
        dropSlot((*m_windowStart + k) % n);
    m_windowStart = start;
}

void GifAnimatedImage::keepOnlyCurrentFrame() {
    // Every cached frame lies in the window, whose first slot is the frame last handed out.
    if (m_windowStart) {
        std::size_t n = frameCount();
        for (std::size_t k = 1; k < std::min(m_cacheLimit, n); ++k)
            dropSlot((*m_windowStart + k) % n);
    }
    if (m_lastComposed && (!m_windowStart || m_lastComposedIndex != *m_windowStart))
        m_lastComposed.reset();
    m_budget->giveBack(m_composer.takeCanvas());
    m_composer.releaseCanvas();
}

void GifAnimatedImage::showingBegan() {
    // Without predrawing nothing is decoded ahead: a window would stay empty.
    std::size_t window = m_predrawing == Predrawing::On ? FrameBudget::kWindowFrames : 1;
    m_cacheLimit = m_budget->plan(*this, frameCount(), m_frameBytes, m_asked, window);
}

void GifAnimatedImage::showingEnded() {
    m_budget->release(*this);
    keepOnlyCurrentFrame();
    m_cacheLimit = 1;
}

void GifAnimatedImage::dropToOneFrame() {
    showingEnded();
}

void GifAnimatedImage::store(std::size_t index, std::shared_ptr<Image> image) {
    if (m_cachedFrames >= m_cacheLimit || m_cache[index])
        return;
    m_cache[index] = std::move(image);
    ++m_cachedFrames;
    m_cachedBytes += m_frameBytes;
    m_peakCachedBytes = std::max(m_peakCachedBytes, m_cachedBytes);
}

std::shared_ptr<Image> GifAnimatedImage::frameFromCanvas(std::size_t index) {
    FrameBudget::Buffer pixels;
    if (m_decoder->frames()[index].disposal == GifDecoder::Disposal::Previous) {
        // The composer needs this canvas to put back what the frame covered.
        pixels = m_budget->takeBuffer(pixelCount());
        pixels.assign(m_composer.canvas().begin(), m_composer.canvas().end());
    } else {
        pixels = m_composer.takeCanvas();
    }
    return Image::fromSharedPixels(m_decoder->width(), m_decoder->height(),
                                   m_budget->share(std::move(pixels)), 1.0);
}

std::shared_ptr<Image> GifAnimatedImage::frame(std::size_t index) {
    if (m_cache[index])
        return m_cache[index];
    std::shared_ptr<Image> image;
    if (index == 0) {
        image = m_firstFrame.lock();
        if (!image)
            image = composeFirstFrame();
    } else {
        prepareComposerFor(index);
        if (m_composer.composeTo(index))
            image = frameFromCanvas(index);
        if (image) {
            m_lastComposed = image;
            m_lastComposedIndex = index;
        }
    }
    if (image)
        store(index, image);
    return image;
}

std::shared_ptr<Image> GifAnimatedImage::composeFirstFrame() {
    if (!m_composer.hasCanvasBuffer())
        m_composer.provideBuffer(m_budget->takeBuffer(pixelCount()));
    m_composer.rewind();
    if (!m_composer.composeTo(0))
        return nullptr;
    auto image = frameFromCanvas(0);
    if (!image)
        return nullptr;
    m_firstFrame = image;
    m_lastComposed = image;
    m_lastComposedIndex = 0;
    return image;
}

std::shared_ptr<Image> GifAnimatedImage::posterImage() {
    if (auto first = m_firstFrame.lock())
        return first;
    return composeFirstFrame();
}

void GifAnimatedImage::prepareComposerFor(std::size_t index) {
    std::size_t next = m_composer.nextIndex();
    if (next != 0 && index + 1 >= next)
        return; // the composer is at or before the frame: it goes on from there
    if (!m_composer.hasCanvasBuffer())
        m_composer.provideBuffer(m_budget->takeBuffer(pixelCount()));
    if (next == 0) {
        // Nothing to go on: the frame before, when it is still here, saves composing from the
        // first frame again.
        const Image* before = m_lastComposed && m_lastComposedIndex == index - 1 ? m_lastComposed.get()
                                                                                 : m_cache[index - 1].get();
        if (before && m_composer.resumeAfter(index - 1, before->pixels()))
            return;
    }
    // Going back (a new loop) starts from the first frame, without decoding it again while it is
    // here.
    if (auto first = m_firstFrame.lock())
        m_composer.restartFromFirstFrame(first->pixels());
    else
        m_composer.rewind();
}

std::shared_ptr<Image> GifAnimatedImage::imageAtIndex(std::size_t index) {
    if (index >= frameCount())
        return nullptr;
    keepWindowFrom(index);
    auto image = frame(index);
    if (m_predrawing == Predrawing::On && m_cacheLimit >= 2 && frameCount() > 1)
        frame((index + 1) % frameCount());
    return image;
}

} // namespace gfx
