#include "platform/gfx/ImageEncoder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace gfx {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void errorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}
void quietMessage(j_common_ptr, int) {}

// Owns the compressor and its output buffer in the frame that calls compress(), so a longjmp
// never skips a destructor.
struct Compressor {
    jpeg_compress_struct cinfo{};
    ErrorManager error{};
    bool created = false;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    ~Compressor() {
        if (created)
            jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
};

bool compress(Compressor* c, const Image* image, int quality) {
    c->cinfo.err = jpeg_std_error(&c->error.base);
    c->error.base.error_exit = errorExit;
    c->error.base.emit_message = quietMessage;
    if (setjmp(c->error.jump))
        return false;
    jpeg_create_compress(&c->cinfo);
    c->created = true;
    jpeg_mem_dest(&c->cinfo, &c->buffer, &c->size);
    c->cinfo.image_width = JDIMENSION(image->pixelWidth());
    c->cinfo.image_height = JDIMENSION(image->pixelHeight());
    c->cinfo.input_components = 4;
    // The premultiplied colours with alpha skipped: translucent pixels as if over black.
    c->cinfo.in_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(&c->cinfo);
    jpeg_set_quality(&c->cinfo, quality, TRUE);
    jpeg_start_compress(&c->cinfo, TRUE);
    auto* pixels = const_cast<std::uint32_t*>(image->pixels()); // libjpeg only reads its rows
    while (c->cinfo.next_scanline < c->cinfo.image_height) {
        JSAMPROW row =
            reinterpret_cast<JSAMPROW>(pixels + std::size_t(c->cinfo.next_scanline) * image->pixelWidth());
        jpeg_write_scanlines(&c->cinfo, &row, 1);
    }
    jpeg_finish_compress(&c->cinfo);
    return true;
}

} // namespace

std::optional<core::Data> ImageEncoder::jpeg(const Image& image, double quality) {
    double q = std::isnan(quality) ? 1.0 : std::clamp(quality, 0.0, 1.0);
    Compressor c;
    if (!compress(&c, &image, std::clamp(static_cast<int>(std::lround(q * 100)), 1, 100)))
        return std::nullopt;
    return core::Data(c.buffer, c.size);
}

} // namespace gfx
