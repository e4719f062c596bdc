/*
 * Composes the frames of one decoded GIF, in order, onto a canvas of width times height ARGB
 * words, where 0 is transparent. m_next is the frame composeTo() draws next: going forward
 * continues from the canvas as it stands, going back starts again at frame 0, and
 * restartFromFirstFrame() or resumeAfter() continue from pixels composed earlier. Before each
 * frame the one before is disposed of, and the area under a frame that disposes to previous is
 * kept in m_saved.
 */
#include "platform/gfx/GifComposer.h"

#include <algorithm>
#include <cstring>

namespace gfx {

namespace {

constexpr std::size_t keptScratchBytes = std::size_t{1} << 20;

} // namespace

GifComposer::GifComposer(GifDecoder& decoder) : m_decoder(decoder) {}

// Clips the frame's rectangle to the screen: on a 100-wide screen, a frame at left 90 and 30 wide
// gives x 90 and width 10.
GifComposer::Region GifComposer::visibleRegion(std::size_t index) const {
    const auto& frame = m_decoder.frames()[index];
    Region r;
    r.x = std::min(frame.left, m_decoder.width());
    r.y = std::min(frame.top, m_decoder.height());
    r.width = std::max(0, std::min(frame.left + frame.width, m_decoder.width()) - r.x);
    r.height = std::max(0, std::min(frame.top + frame.height, m_decoder.height()) - r.y);
    // A frame wholly off the screen covers nothing, in either direction.
    if (r.width == 0 || r.height == 0)
        r.width = r.height = 0;
    return r;
}

void GifComposer::clearCanvas() {
    m_canvas.assign(std::size_t(m_decoder.width()) * m_decoder.height(), 0);
}

std::vector<std::uint32_t> GifComposer::takeCanvas() {
    // m_next goes to 0 because the canvas no longer holds the composed frame.
    m_next = 0;
    return std::move(m_canvas);
}

void GifComposer::provideBuffer(std::vector<std::uint32_t> buffer) {
    // A buffer offered while the canvas already has room is dropped with the argument.
    if (!hasCanvasBuffer())
        m_canvas = std::move(buffer);
}

bool GifComposer::hasCanvasBuffer() const {
    // Capacity, not size: a reserved buffer of size 0 counts, and clearCanvas() or assign() then
    // fills it without allocating.
    return m_canvas.capacity() >= std::size_t(m_decoder.width()) * m_decoder.height();
}

void GifComposer::disposeOf(std::size_t index) {
    auto disposal = m_decoder.frames()[index].disposal;
    if (disposal == GifDecoder::Disposal::None)
        return;
    Region r = visibleRegion(index);
    std::size_t stride = std::size_t(m_decoder.width());
    for (int y = 0; y < r.height; ++y) {
        std::uint32_t* row = m_canvas.data() + (std::size_t(r.y) + y) * stride + r.x;
        // Background clears the region to transparent; Previous copies back the rows saveUnder()
        // stored at the region's width.
        if (disposal == GifDecoder::Disposal::Background)
            std::fill(row, row + r.width, 0u);
        else
            std::memcpy(row, m_saved.data() + std::size_t(y) * r.width, std::size_t(r.width) * 4);
    }
}

void GifComposer::saveUnder(std::size_t index) {
    Region r = visibleRegion(index);
    m_saved.resize(std::size_t(r.width) * r.height);
    std::size_t stride = std::size_t(m_decoder.width());
    for (int y = 0; y < r.height; ++y)
        std::memcpy(m_saved.data() + std::size_t(y) * r.width,
                    m_canvas.data() + (std::size_t(r.y) + y) * stride + r.x, std::size_t(r.width) * 4);
}

void GifComposer::restartFromFirstFrame(const std::uint32_t* pixels) {
    std::size_t count = std::size_t(m_decoder.width()) * m_decoder.height();
    m_canvas.assign(pixels, pixels + count);
    m_next = 1;
    m_lastDecoded = true;
    if (m_decoder.frames()[0].disposal == GifDecoder::Disposal::Previous) {
        // Under the first frame there was only the empty screen.
        Region r = visibleRegion(0);
        m_saved.assign(std::size_t(r.width) * r.height, 0);
    }
}

bool GifComposer::resumeAfter(std::size_t index, const std::uint32_t* pixels) {
    if (index == 0) {
        restartFromFirstFrame(pixels);
        return true;
    }
    // A frame that disposes to previous cannot be resumed from its pixels alone, since what lay
    // under it is not in them.
    if (index >= m_decoder.frames().size() ||
        m_decoder.frames()[index].disposal == GifDecoder::Disposal::Previous)
        return false;
    std::size_t count = std::size_t(m_decoder.width()) * m_decoder.height();
    m_canvas.assign(pixels, pixels + count);
    m_next = index + 1;
    m_lastDecoded = true;
    return true;
}

void GifComposer::rewind() {
    m_next = 0;
}

void GifComposer::releaseCanvas() {
    // Swapping with empty vectors frees their memory, which clear() would keep.
    std::vector<std::uint32_t>().swap(m_canvas);
    std::vector<std::uint32_t>().swap(m_saved);
    m_next = 0;
    m_lastDecoded = false;
}

bool GifComposer::composeTo(std::size_t index) {
    if (index >= m_decoder.frames().size())
        return false;
    // The frame just composed is asked for again: nothing is redrawn and the earlier result
    // stands.
    if (m_next > 0 && index + 1 == m_next)
        return m_lastDecoded;
    if (index < m_next)
        m_next = 0;

    // Example: m_next 3 and index 5 dispose of frame 2 and draw 3, then 4, then 5, leaving m_next
    // at 6.
    while (m_next <= index) {
        std::size_t i = m_next;
        if (i == 0)
            clearCanvas();
        else
            disposeOf(i - 1);
        if (m_decoder.frames()[i].disposal == GifDecoder::Disposal::Previous)
            saveUnder(i);

        ++m_decodedFrames;
        // One scratch per thread for every composer: a frame's indices are needed only until it
        // is drawn, and twenty players each keeping their own would hold that much more memory.
        thread_local GifDecoder::FramePixels pixels;
        m_lastDecoded = m_decoder.decodeFrame(i, pixels);
        if (m_lastDecoded) {
            std::size_t stride = std::size_t(m_decoder.width());
            for (int y = 0; y < pixels.height; ++y) {
                const std::uint8_t* source = pixels.indices.data() + std::size_t(y) * pixels.width;
                std::uint32_t* target = m_canvas.data() + (std::size_t(pixels.y) + y) * stride + pixels.x;
                for (int x = 0; x < pixels.width; ++x) {
                    std::uint32_t colour = pixels.palette[source[x]];
                    // A palette word of 0 is transparent and leaves what lies under it on the
                    // canvas.
                    if (colour)
                        target[x] = colour;
                }
            }
        }
        // A huge frame's scratch is not kept for the life of the thread.
        if (pixels.indices.capacity() > keptScratchBytes)
            std::vector<std::uint8_t>().swap(pixels.indices);
        // m_next moves on even when decoding failed, and the result reports only the last frame
        // drawn.
        m_next = i + 1;
    }
    return m_lastDecoded;
}

} // namespace gfx
