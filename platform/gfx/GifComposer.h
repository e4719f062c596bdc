#pragma once

#include "platform/gfx/GifDecoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

// Composes a GIF's frames onto its logical screen the way browsers do: the canvas starts
// transparent (the background colour is ignored), each frame is drawn over what the previous
// frame left after its disposal (none: keep it; background: clear its rectangle to transparent;
// previous: put back what was under it), transparent pixels leave the canvas alone, and frames are
// clipped to the screen. A frame that does not decode draws nothing, but its disposal still
// applies.
//
// Composition is sequential: asking for a frame behind the current one starts again from the
// first frame, which is what a looping player does once per loop.
class GifComposer {
public:
    explicit GifComposer(GifDecoder& decoder);
    GifComposer(const GifComposer&) = delete;
    GifComposer& operator=(const GifComposer&) = delete;

    // Brings the canvas to frame index. False when that frame itself did not decode (the canvas
    // then shows what was there before it).
    bool composeTo(std::size_t index);
    // Starts again at the first frame from its already composed pixels, so a player that keeps
    // the first frame does not decode it at every loop.
    void restartFromFirstFrame(const std::uint32_t* pixels);
    // Goes on after frame index from its composed pixels (the frame as composeTo left it), as if
    // it had just been composed. False, changing nothing, when that cannot be done: the frame
    // disposes to previous, and what lay under it is not in its pixels.
    bool resumeAfter(std::size_t index, const std::uint32_t* pixels);
    // The next frame is composed from the first one, decoded again, in the canvas buffer there is.
    void rewind();
    // Lets go of the canvas and the working buffers; the next frame starts from a restart or a
    // resume.
    void releaseCanvas();

    const std::vector<std::uint32_t>& canvas() const { return m_canvas; }
    // Hands the canvas over (a composed frame without a copy); the composer then has nothing to
    // go on until a restart or a resume.
    std::vector<std::uint32_t> takeCanvas();
    // A buffer to make the next canvas in, when the composer has none: its capacity is reused, so
    // a player can recycle the buffers of frames it let go of.
    void provideBuffer(std::vector<std::uint32_t> buffer);
    bool hasCanvasBuffer() const;
    // The frame after the one the canvas shows (0 before anything was composed).
    std::size_t nextIndex() const { return m_next; }
    // How many frames have been decompressed, for tests and benchmarks.
    std::size_t decodedFrameCount() const { return m_decodedFrames; }

private:
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Region visibleRegion(std::size_t index) const;
    void disposeOf(std::size_t index);
    void saveUnder(std::size_t index);
    void clearCanvas();

    GifDecoder& m_decoder;
    std::vector<std::uint32_t> m_canvas;
    std::size_t m_next = 0; // frames before m_next are on the canvas
    bool m_lastDecoded = false;
    std::vector<std::uint32_t> m_saved; // what lies under a frame that disposes to previous
    std::size_t m_decodedFrames = 0;
};

} // namespace gfx
