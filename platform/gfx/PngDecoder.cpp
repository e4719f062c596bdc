#include "platform/gfx/PngDecoder.h"

#include "platform/gfx/Argb.h"
#include "platform/gfx/DecodeLimits.h"

#include <bit>
#include <csetjmp>
#include <cstring>
#include <png.h>
#include <vector>

namespace gfx {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

struct Source {
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t position;
};

struct Header {
    png_uint_32 width;
    png_uint_32 height;
    bool hasAlpha;
};

// Deflate turns at most 258 bytes into 2 bits (1032:1), so the n bytes from the first image data
// chunk on cannot hold more than about 1032 n bytes of rows: a header that claims more is lying
// about the size of the image.
constexpr std::uint64_t kMaxInflateRatio = 1032;
// Images larger than this are allocated only once the data has shown it holds every row, so a
// file that claims more rows than it has costs one row, not the image it claims. Smaller ones
// (stickers, photos) are allocated at once and read in one pass.
constexpr std::uint64_t kCheckedClaimBytes = std::uint64_t{16} << 20;
// No ancillary chunk we would keep is anywhere near this; a larger one is refused, not allocated.
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t{4} << 20;
constexpr png_uint_32 kMaxAncillaryChunks = 128;
// Text and suggested palettes are read and kept by libpng for nothing; skipping them costs
// nothing whatever length they claim.
constexpr png_byte kSkippedChunks[] = {'t', 'E', 'X', 't', '\0', 'z', 'T', 'X', 't', '\0',
                                       'i', 'T', 'X', 't', '\0', 's', 'P', 'L', 'T', '\0'};

// Owns libpng's structures in the frame that calls the setjmp functions below, so a longjmp
// never skips a destructor: the functions that call setjmp hold nothing but plain C values.
struct ReadStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStructs() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void readBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->position)
        png_error(png, "truncated");
    std::memcpy(out, source->bytes + source->position, length);
    source->position += length;
}

// libpng's default handler prints to stderr first; a bad sticker is not worth a console line.
void quietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void quietWarning(png_structp, png_const_charp) {}

bool readHeader(png_structp png, png_infop info, Header* header) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    header->width = png_get_image_width(png, info);
    header->height = png_get_image_height(png, info);
    if (!DecodeLimits::allows(header->width, header->height))
        return false;
    std::uint64_t encodedBytes = std::uint64_t{png_get_rowbytes(png, info)} * header->height;
    auto* source = static_cast<const Source*>(png_get_io_ptr(png));
    if (encodedBytes > std::uint64_t{source->size - source->position} * kMaxInflateRatio + 1024)
        return false;

    int colorType = png_get_color_type(png, info);
    header->hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png); // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    png_set_scale_16(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    // Our words are 0xAARRGGBB in native order: B, G, R, A in memory on little-endian hosts.
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
        if (!header->hasAlpha)
            png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    } else {
        if (header->hasAlpha)
            png_set_swap_alpha(png);
        else
            png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == header->width * 4;
}

bool readRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

bool prepare(ReadStructs& structs, Source* source) {
    structs.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (!structs.png)
        return false;
    structs.info = png_create_info_struct(structs.png);
    if (!structs.info)
        return false;
    // libpng refuses larger images itself, before it allocates rows, and chunks beyond our
    // limits before it allocates them. What it would only warn about (a chunk it could not
    // allocate, data past the image) makes the file refused, as a damaged file should be.
    png_set_user_limits(structs.png, DecodeLimits::maxDimension, DecodeLimits::maxDimension);
    png_set_chunk_malloc_max(structs.png, kMaxChunkBytes);
    png_set_chunk_cache_max(structs.png, kMaxAncillaryChunks);
    png_set_keep_unknown_chunks(structs.png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks,
                                sizeof kSkippedChunks / 5);
    png_set_benign_errors(structs.png, 0);
    png_set_read_fn(structs.png, source, readBytes);
    return true;
}

// The rows as stored, each pass's rows in turn, for the check below: their length, and how many
// rows the passes make.
bool readStoredLayout(png_structp png, png_infop info, png_size_t* rowBytes, std::uint64_t* rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *rowBytes = png_get_rowbytes(png, info);
    *rows = std::uint64_t{png_get_image_height(png, info)} * static_cast<std::uint64_t>(passes);
    return true;
}

bool inflateRows(png_structp png, png_infop info, png_bytep row, std::uint64_t rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (std::uint64_t y = 0; y < rows; ++y)
        png_read_row(png, row, nullptr);
    png_read_end(png, info);
    return true;
}

// Inflates every row once into a single row buffer and drops it: whether the file really holds
// the image its header claims, for the cost of one row.
bool holdsEveryRow(const core::Data& bytes) {
    ReadStructs structs;
    Source source{bytes.bytes(), bytes.size(), 0};
    png_size_t rowBytes = 0;
    std::uint64_t rows = 0;
    if (!prepare(structs, &source) || !readStoredLayout(structs.png, structs.info, &rowBytes, &rows))
        return false;
    std::vector<png_byte> row(rowBytes);
    return inflateRows(structs.png, structs.info, row.data(), rows);
}

} // namespace

bool PngDecoder::hasSignature(const core::Data& bytes) {
    return bytes.size() >= sizeof kSignature &&
           std::memcmp(bytes.bytes(), kSignature, sizeof kSignature) == 0;
}

std::shared_ptr<Image> PngDecoder::decode(const core::Data& bytes, double scale) {
    if (!hasSignature(bytes))
        return nullptr;
    ReadStructs structs;
    Source source{bytes.bytes(), bytes.size(), 0};
    if (!prepare(structs, &source))
        return nullptr;
    Header header{};
    if (!readHeader(structs.png, structs.info, &header))
        return nullptr;
    std::size_t pixelCount = std::size_t{header.width} * header.height;
    if (pixelCount * 4 > kCheckedClaimBytes && !holdsEveryRow(bytes))
        return nullptr;

    std::vector<std::uint32_t> pixels(pixelCount);
    std::vector<png_bytep> rows(header.height);
    for (png_uint_32 y = 0; y < header.height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(pixels.data() + std::size_t{y} * header.width);
    if (!readRows(structs.png, structs.info, rows.data()))
        return nullptr;

    if (header.hasAlpha) {
        for (auto& p : pixels) {
            std::uint32_t a = Argb::alpha(p);
            if (a != 255)
                p = Argb::premultiplied(Argb::red(p), Argb::green(p), Argb::blue(p), a);
        }
    }
    return Image::fromPixels(static_cast<int>(header.width), static_cast<int>(header.height),
                             std::move(pixels), scale);
}

} // namespace gfx
