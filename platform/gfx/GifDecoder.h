#pragma once

#include "platform/core/Data.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct GifFileType;

namespace gfx {

// Reads a GIF's records through giflib. Opening scans the file once without decompressing
// anything: it notes where each frame's image descriptor starts, with its rectangle and the
// graphic control that goes with it, and skips the compressed data block by block. A frame's
// pixels are decompressed only when decodeFrame() asks for them, so a player can hold the file
// and decode frames as playback reaches them.
class GifDecoder {
public:
    enum class Disposal { None, Background, Previous };

    struct Frame {
        std::size_t offset = 0; // of the image descriptor, just after its ',' separator
        int left = 0, top = 0, width = 0, height = 0;
        Disposal disposal = Disposal::None;
        int transparentIndex = -1;
        int delayCentiseconds = 0;
    };

    // A frame's colour indices clipped to the logical screen, and its palette as image words
    // (the transparent index and entries past the colour map are 0, fully transparent).
    struct FramePixels {
        int x = 0, y = 0, width = 0, height = 0;
        std::vector<std::uint8_t> indices;
        std::array<std::uint32_t, 256> palette{};
    };

    static bool hasSignature(const core::Data& bytes);
    // Reads the header and the logical screen. None when the bytes are not a GIF or the screen
    // is beyond the decode limits.
    static std::unique_ptr<GifDecoder> open(const core::Data& bytes);
    // Scans the records for at most frameLimit frames (a still image needs one). False when a
    // frame is beyond the decode limits or not one frame was found whole. A file cut short keeps
    // the frames that were complete before the cut.
    bool scan(std::size_t frameLimit);
    ~GifDecoder();
    GifDecoder(const GifDecoder&) = delete;
    GifDecoder& operator=(const GifDecoder&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<Frame>& frames() const { return m_frames; }
    // The NETSCAPE2.0 repeat count (0 repeats forever); none when the file has no such record.
    std::optional<int> loopCount() const { return m_loopCount; }

    // Decompresses one frame. False when its data or colours are broken.
    bool decodeFrame(std::size_t index, FramePixels& out);

private:
    explicit GifDecoder(core::Data bytes);
    bool readExtension(int* pendingDisposal, int* pendingTransparent, int* pendingDelay);
    void discardSavedImages();

    static int read(GifFileType* file, std::uint8_t* out, int length);

    core::Data m_bytes;
    std::size_t m_position = 0;
    GifFileType* m_file = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::vector<Frame> m_frames;
    std::optional<int> m_loopCount;
};

} // namespace gfx
