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

} // namespace

bool PngDecoder::hasSignature(const core::Data& bytes) {
    return bytes.size() >= sizeof kSignature &&
           std::memcmp(bytes.bytes(), kSignature, sizeof kSignature) == 0;
}

std::shared_ptr<Image> PngDecoder::decode(const core::Data& bytes, double scale) {
    if (!hasSignature(bytes))
        return nullptr;
    ReadStructs structs;
    structs.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (!structs.png)
        return nullptr;
    structs.info = png_create_info_struct(structs.png);
    if (!structs.info)
        return nullptr;
    // libpng refuses larger images itself, before it allocates rows.
    png_set_user_limits(structs.png, DecodeLimits::maxDimension, DecodeLimits::maxDimension);
    Source source{bytes.bytes(), bytes.size(), 0};
    png_set_read_fn(structs.png, &source, readBytes);

    Header header{};
    if (!readHeader(structs.png, structs.info, &header))
        return nullptr;

    std::vector<std::uint32_t> pixels(std::size_t{header.width} * header.height);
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
