#include "platform/gfx/GifDecoder.h"

#include "platform/gfx/Argb.h"
#include "platform/gfx/DecodeLimits.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>

namespace gfx {

namespace {

constexpr std::uint64_t kMaxPixelsPerByte = 4096;
constexpr std::uint64_t kAlwaysAllowedScreenPixels = std::uint64_t{1} << 20;

constexpr int kInterlaceStart[] = {0, 4, 2, 1};
constexpr int kInterlaceStep[] = {8, 8, 4, 2};

bool isLoopApplication(const GifByteType* block) {
    return block && block[0] == 11 &&
           (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
}

} // namespace

bool GifDecoder::hasSignature(const core::Data& bytes) {
    return bytes.size() >= 6 &&
           (std::memcmp(bytes.bytes(), "GIF87a", 6) == 0 || std::memcmp(bytes.bytes(), "GIF89a", 6) == 0);
}

GifDecoder::GifDecoder(core::Data bytes) : m_bytes(std::move(bytes)) {}

GifDecoder::~GifDecoder() {
    if (m_file) {
        discardSavedImages();
        DGifCloseFile(m_file, nullptr);
    }
}

int GifDecoder::read(GifFileType* file, std::uint8_t* out, int length) {
    auto* self = static_cast<GifDecoder*>(file->UserData);
    if (length <= 0 || self->m_position >= self->m_bytes.size())
        return 0;
    std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(length), self->m_bytes.size() - self->m_position);
    std::memcpy(out, self->m_bytes.bytes() + self->m_position, count);
    self->m_position += count;
    return static_cast<int>(count);
}

std::unique_ptr<GifDecoder> GifDecoder::open(const core::Data& bytes) {
    if (!hasSignature(bytes))
        return nullptr;
    std::unique_ptr<GifDecoder> decoder(new GifDecoder(bytes));
    int error = 0;
    decoder->m_file = DGifOpen(decoder.get(), read, &error);
    if (!decoder->m_file)
        return nullptr;
    decoder->m_width = decoder->m_file->SWidth;
    decoder->m_height = decoder->m_file->SHeight;
    if (!DecodeLimits::allows(decoder->m_width, decoder->m_height))
        return nullptr;
    // The canvas is the whole screen, and only frame data can paint it. An LZW code stands for at
    // most 4096 pixels, and codes that long are 12 bits wide, so a byte yields at most about 2,700
    // pixels: a screen far beyond what the file could paint (and beyond a size any file may
    // have) is a claim the data cannot back.
    std::uint64_t screen = std::uint64_t(decoder->m_width) * std::uint64_t(decoder->m_height);
    if (screen > kAlwaysAllowedScreenPixels && screen > std::uint64_t{bytes.size()} * kMaxPixelsPerByte)
        return nullptr;
    return decoder;
}

// giflib appends a record (and a copy of the local colour map) to SavedImages at every image
// descriptor it reads, even when nothing is slurped; dropping them keeps a player that reads
// descriptors over and over from growing.
void GifDecoder::discardSavedImages() {
    GifFreeSavedImages(m_file);
    m_file->SavedImages = nullptr;
    m_file->ImageCount = 0;
}

bool GifDecoder::readExtension(int* pendingDisposal, int* pendingTransparent, int* pendingDelay) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(m_file, &code, &block) == GIF_ERROR)
        return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block) {
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
            *pendingDisposal = control.DisposalMode;
            *pendingTransparent = control.TransparentColor;
            *pendingDelay = control.DelayTime;
        }
    }
    bool loopRecord = code == APPLICATION_EXT_FUNC_CODE && isLoopApplication(block);
    while (block) {
        if (DGifGetExtensionNext(m_file, &block) == GIF_ERROR)
            return false;
        if (loopRecord && block && block[0] >= 3 && block[1] == 1 && !m_loopCount)
            m_loopCount = block[2] | (block[3] << 8);
    }
    return true;
}

bool GifDecoder::scan(std::size_t frameLimit) {
    if (!m_frames.empty())
        return true;
    int disposal = DISPOSAL_UNSPECIFIED, transparent = NO_TRANSPARENT_COLOR, delay = 0;
    while (m_frames.size() < frameLimit) {
        GifRecordType type;
        if (DGifGetRecordType(m_file, &type) == GIF_ERROR)
            break;
        if (type == TERMINATE_RECORD_TYPE)
            break;
        if (type == EXTENSION_RECORD_TYPE) {
            if (!readExtension(&disposal, &transparent, &delay))
                break;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            break;

        Frame frame;
        frame.offset = m_position;
        int described = DGifGetImageDesc(m_file);
        discardSavedImages();
        if (described == GIF_ERROR)
            break;
        const GifImageDesc& desc = m_file->Image;
        frame.left = desc.Left;
        frame.top = desc.Top;
        frame.width = desc.Width;
        frame.height = desc.Height;
        // A frame may reach outside the screen (it is clipped), but not claim absurd sizes.
        if (std::uint64_t(frame.width) > DecodeLimits::maxDimension ||
            std::uint64_t(frame.height) > DecodeLimits::maxDimension ||
            std::uint64_t(frame.width) * std::uint64_t(frame.height) > DecodeLimits::maxPixels)
            return false;
        frame.disposal = disposal == DISPOSE_BACKGROUND ? Disposal::Background
                         : disposal == DISPOSE_PREVIOUS ? Disposal::Previous
                                                        : Disposal::None;
        frame.transparentIndex = transparent;
        frame.delayCentiseconds = delay;
        disposal = DISPOSAL_UNSPECIFIED;
        transparent = NO_TRANSPARENT_COLOR;
        delay = 0;

        if (m_frames.size() + 1 == frameLimit) {
            // Last frame asked for: its data is read when it is decoded.
            m_frames.push_back(frame);
            break;
        }
        // Skip the compressed data without decompressing it; a frame counts only when its data
        // is all there.
        int codeSize = 0;
        GifByteType* block = nullptr;
        bool whole = DGifGetCode(m_file, &codeSize, &block) == GIF_OK;
        while (whole && block)
            whole = DGifGetCodeNext(m_file, &block) == GIF_OK;
        if (!whole)
            break;
        m_frames.push_back(frame);
    }
    return !m_frames.empty();
}

bool GifDecoder::decodeFrame(std::size_t index, FramePixels& out) {
    if (index >= m_frames.size())
        return false;
    const Frame& frame = m_frames[index];
    m_position = frame.offset;
    int described = DGifGetImageDesc(m_file);
    discardSavedImages();
    if (described == GIF_ERROR || m_file->Image.Width != frame.width || m_file->Image.Height != frame.height)
        return false;
    const ColorMapObject* colors = m_file->Image.ColorMap ? m_file->Image.ColorMap : m_file->SColorMap;
    if (!colors || !colors->Colors)
        return false;

    out.palette.fill(0);
    int colorCount = std::min(colors->ColorCount, 256);
    for (int i = 0; i < colorCount; ++i) {
        const GifColorType& c = colors->Colors[i];
        out.palette[i] = Argb::pack(255, c.Red, c.Green, c.Blue);
    }
    if (frame.transparentIndex >= 0 && frame.transparentIndex < 256)
        out.palette[frame.transparentIndex] = 0;

    int x1 = std::min(frame.left + frame.width, m_width);
    int y1 = std::min(frame.top + frame.height, m_height);
    out.x = frame.left;
    out.y = frame.top;
    out.width = std::max(0, x1 - frame.left);
    out.height = std::max(0, y1 - frame.top);
    if (out.width == 0 || out.height == 0) {
        out.width = out.height = 0;
        out.indices.clear();
        return true; // wholly off screen: nothing to draw
    }
    out.indices.assign(std::size_t(out.width) * out.height, 0);

    std::vector<GifPixelType> row(frame.width);
    auto readRow = [&](int y) {
        if (DGifGetLine(m_file, row.data(), frame.width) == GIF_ERROR)
            return false;
        if (y < out.height)
            std::memcpy(out.indices.data() + std::size_t(y) * out.width, row.data(), out.width);
        return true;
    };
    if (m_file->Image.Interlace) {
        for (int pass = 0; pass < 4; ++pass)
            for (int y = kInterlaceStart[pass]; y < frame.height; y += kInterlaceStep[pass])
                if (!readRow(y))
                    return false;
    } else {
        for (int y = 0; y < frame.height; ++y)
            if (!readRow(y))
                return false;
    }
    return true;
}

} // namespace gfx
