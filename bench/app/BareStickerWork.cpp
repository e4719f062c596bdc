/*
 * Reads files and decodes PNG and GIF with libpng and giflib directly, as yardsticks for the app's
 * own decoding. GIF bytes reach giflib from memory through a read callback over a Source cursor.
 * paintGif walks the records, takes the transparent index from each graphics control extension,
 * and composites each image onto one canvas the size of the logical screen.
 */
#include "bench/app/BareStickerWork.h"

#include "bench/gfx/BareDecoders.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app_bench {

namespace {

// Cursor that giflib reads through: the bytes and how many of them have been handed out so far.
struct Source {
    const core::Data* bytes;
    std::size_t position = 0;
};

int readGif(GifFileType* file, GifByteType* out, int length) {
    auto* source = static_cast<Source*>(file->UserData);
    // Each read advances position by at most what is left, so the subtraction cannot wrap; at the
    // end a read answers 0 bytes.
    std::size_t left = source->bytes->size() - source->position;
    std::size_t n = std::min<std::size_t>(left, static_cast<std::size_t>(length));
    std::memcpy(out, source->bytes->bytes() + source->position, n);
    source->position += n;
    return static_cast<int>(n);
}

// Reads the GIF's records and paints up to `frames` images onto the canvas.
std::size_t paintGif(const core::Data& bytes, std::size_t frames, std::vector<std::uint32_t>& canvas) {
    Source source{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readGif, &error);
    if (!gif)
        return 0;
    int width = gif->SWidth, height = gif->SHeight;
    // The canvas is cleared to 0, which is fully transparent, with one 32-bit pixel per screen
    // pixel.
    canvas.assign(std::size_t(width) * height, 0);
    std::vector<GifPixelType> line;
    std::size_t painted = 0;
    int transparent = -1;
    GifRecordType type;
    while (painted < frames && DGifGetRecordType(gif, &type) == GIF_OK && type != TERMINATE_RECORD_TYPE) {
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                break;
            // block[0] is the sub-block length, and a graphics control block needs 4 bytes. Bit 0
            // of block[1] flags transparency, and block[4] holds the transparent index.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
                transparent = (block[1] & 1) ? block[4] : -1;
            // Skips the extension's remaining sub-blocks; giflib leaves block null after the last
            // one.
            while (block && DGifGetExtensionNext(gif, &block) == GIF_OK && block) {
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) == GIF_ERROR)
            break;
        const GifImageDesc& d = gif->Image;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        std::uint32_t colours[256] = {};
        // Each entry becomes opaque 0xAARRGGBB; red 255, green 128, blue 0 gives 0xffff8000.
        // Entries past the map's count stay 0, so those indices paint nothing.
        for (int i = 0; map && i < map->ColorCount && i < 256; ++i) {
            const GifColorType& c = map->Colors[i];
            colours[i] = 0xff000000u | (std::uint32_t(c.Red) << 16) | (std::uint32_t(c.Green) << 8) | c.Blue;
        }
        if (transparent >= 0)
            colours[transparent] = 0;
        line.resize(std::size_t(d.Width));
        bool ok = true;
        for (int y = 0; y < d.Height && ok; ++y) {
            // Rows outside the canvas are still read, since every line of the image must be
            // consumed before the next record.
            ok = DGifGetLine(gif, line.data(), d.Width) == GIF_OK;
            int row = d.Top + y;
            if (!ok || row < 0 || row >= height)
                continue;
            std::uint32_t* target = canvas.data() + std::size_t(row) * width;
            for (int x = 0; x < d.Width; ++x) {
                int column = d.Left + x;
                // A colour of 0 (the transparent index or a missing entry) leaves the pixel that
                // earlier frames painted, which is how frames build on one another.
                if (column >= 0 && column < width && colours[line[x]])
                    target[column] = colours[line[x]];
            }
        }
        if (!ok)
            break;
        ++painted;
        // The transparent index applies only to the image that follows it, so it is reset after
        // each frame.
        transparent = -1;
    }
    DGifCloseFile(gif, &error);
    return painted;
}

} // namespace

core::Data readFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return {};
    struct stat info {};
    ::fstat(fd, &info);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // The buffer is sized from the file's size and trimmed to what read delivered, so a short read
    // keeps only the bytes obtained.
    bytes.resize(done);
    return core::Data(std::move(bytes));
}

std::size_t decodeFirstImage(const core::Data& bytes, std::vector<std::uint32_t>& pixels) {
    if (bytes.size() >= 3 && std::memcmp(bytes.bytes(), "GIF", 3) == 0)
        return paintGif(bytes, 1, pixels) == 1 ? pixels.size() : 0;
    return gfx_bench::libpngDecode(bytes, pixels);
}

std::size_t decodeGifFrames(const core::Data& bytes, std::size_t frames, std::vector<std::uint32_t>& canvas) {
    return paintGif(bytes, frames, canvas);
}

} // namespace app_bench
