/*
 * Encodes an image as PNG through libpng into a growing byte vector. png() first checks whether
 * every pixel is opaque to choose RGB or RGBA, un-premultiplies translucent colours into a
 * straight buffer, and points one row pointer into it per row. It then creates libpng's structures
 * in WriteStructs, routes output through writeBytes to the vector named by a Sink, and hands
 * everything to writeImage. Any libpng error, including a failed append, reaches quietError and
 * jumps back to writeImage's setjmp, so png() returns none.
 */
#include "platform/gfx/ImageEncoder.h"

#include "platform/gfx/Argb.h"

#include <csetjmp>
#include <png.h>
#include <vector>

namespace gfx {

namespace {

// The io pointer libpng hands back to writeBytes; it must outlive writeImage.
struct Sink {
    std::vector<std::uint8_t>* bytes;
};

// Owns libpng's structures in the frame that calls writeImage(), so a longjmp never skips a
// destructor.
struct WriteStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteStructs() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// Appends each chunk libpng emits; an allocation failure is turned into png_error, which ends the
// whole write through quietError.
void writeBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    bool failed = false;
    try {
        sink->bytes->insert(sink->bytes->end(), data, data + length);
    } catch (...) {
        failed = true;
    }
    // Outside the handler, so the longjmp leaves no exception half handled.
    if (failed)
        png_error(png, "out of memory");
}

// Output goes straight into the vector, so there is nothing to flush.
void flushBytes(png_structp) {}
// Never returns: jumps to the setjmp in writeImage, which then returns false.
void quietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void quietWarning(png_structp, png_const_charp) {}

// Holds only plain C values, so the longjmp from any libpng error skips no destructor.
bool writeImage(png_structp png, png_infop info, int width, int height, bool opaque, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

} // namespace

std::optional<core::Data> ImageEncoder::png(const Image& image) {
    int width = image.pixelWidth(), height = image.pixelHeight();
    std::size_t count = std::size_t(width) * std::size_t(height);
    const std::uint32_t* pixels = image.pixels();
    // Stops at the first translucent pixel; an image with no pixels counts as opaque.
    bool opaque = true;
    for (std::size_t i = 0; i < count && opaque; ++i)
        opaque = Argb::alpha(pixels[i]) == 255;

    std::size_t channels = opaque ? 3 : 4;
    std::vector<std::uint8_t> straight(count * channels);
    std::uint8_t* out = straight.data();
    for (std::size_t i = 0; i < count; ++i) {
        // Opaque pixels are copied as they are, since at alpha 255 premultiplied and straight
        // colours are equal.
        std::uint32_t p = pixels[i], a = Argb::alpha(p);
        if (opaque) {
            *out++ = std::uint8_t(Argb::red(p));
            *out++ = std::uint8_t(Argb::green(p));
            *out++ = std::uint8_t(Argb::blue(p));
        } else {
            *out++ = std::uint8_t(Argb::unpremultiply(Argb::red(p), a));
            *out++ = std::uint8_t(Argb::unpremultiply(Argb::green(p), a));
            *out++ = std::uint8_t(Argb::unpremultiply(Argb::blue(p), a));
            *out++ = std::uint8_t(a);
        }
    }
    // Row y starts y × width × channels bytes in: for a 10-pixel-wide RGBA image, rows lie 40
    // bytes apart.
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[std::size_t(y)] = straight.data() + std::size_t(y) * width * channels;

    WriteStructs structs;
    structs.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (!structs.png)
        return std::nullopt;
    structs.info = png_create_info_struct(structs.png);
    if (!structs.info)
        return std::nullopt;
    std::vector<std::uint8_t> encoded;
    // Only a first guess; writeBytes grows the vector as needed.
    encoded.reserve(count / 2 + 1024);
    Sink sink{&encoded};
    png_set_write_fn(structs.png, &sink, writeBytes, flushBytes);
    if (!writeImage(structs.png, structs.info, width, height, opaque, rows.data()))
        return std::nullopt;
    return core::Data(std::move(encoded));
}

} // namespace gfx
