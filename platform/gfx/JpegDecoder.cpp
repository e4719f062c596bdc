#include "platform/gfx/JpegDecoder.h"

#include "platform/gfx/Argb.h"
#include "platform/gfx/DecodeLimits.h"

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace gfx {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool truncated;
};

void errorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings are kept quiet, but the one that says the data ran out marks the file as truncated:
// libjpeg would otherwise fill the missing rows with grey.
void emitMessage(j_common_ptr cinfo, int level) {
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level < 0 && manager->base.msg_code == JWRN_JPEG_EOF)
        manager->truncated = true;
}

struct Header {
    JDIMENSION width;
    JDIMENSION height;
    bool cmyk;
    bool adobeInverted;
};

// Owns the decompressor in the frame that calls the setjmp functions below, so a longjmp never
// skips a destructor.
struct Decompressor {
    jpeg_decompress_struct cinfo{};
    ErrorManager error{};
    bool created = false;
    ~Decompressor() {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

bool readHeader(Decompressor* d, const core::Data* bytes, Header* header) {
    d->cinfo.err = jpeg_std_error(&d->error.base);
    d->error.base.error_exit = errorExit;
    d->error.base.emit_message = emitMessage;
    if (setjmp(d->error.jump))
        return false;
    jpeg_create_decompress(&d->cinfo);
    d->created = true;
    jpeg_mem_src(&d->cinfo, bytes->bytes(), static_cast<unsigned long>(bytes->size()));
    if (jpeg_read_header(&d->cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    header->width = d->cinfo.image_width;
    header->height = d->cinfo.image_height;
    if (!DecodeLimits::allows(header->width, header->height))
        return false;
    header->cmyk = d->cinfo.jpeg_color_space == JCS_CMYK || d->cinfo.jpeg_color_space == JCS_YCCK;
    header->adobeInverted = d->cinfo.saw_Adobe_marker;
    if (header->cmyk)
        d->cinfo.out_color_space = JCS_CMYK; // libjpeg does not turn CMYK into RGB; we do
    else if constexpr (std::endian::native == std::endian::little)
        d->cinfo.out_color_space = JCS_EXT_BGRA;
    else
        d->cinfo.out_color_space = JCS_EXT_ARGB;
    if (!jpeg_start_decompress(&d->cinfo))
        return false;
    return d->cinfo.output_width == header->width && d->cinfo.output_height == header->height &&
           d->cinfo.output_components == 4;
}

bool readRows(Decompressor* d, JSAMPROW* rows) {
    if (setjmp(d->error.jump))
        return false;
    while (d->cinfo.output_scanline < d->cinfo.output_height) {
        JDIMENSION before = d->cinfo.output_scanline;
        jpeg_read_scanlines(&d->cinfo, rows + before, d->cinfo.output_height - before);
        if (d->cinfo.output_scanline == before)
            return false;
    }
    jpeg_finish_decompress(&d->cinfo);
    return !d->error.truncated;
}

// Photoshop writes CMYK inverted (0 = full ink) and marks it with an Adobe segment; other
// writers use the plain convention.
void convertCmyk(std::vector<std::uint32_t>& pixels, bool inverted) {
    for (auto& p : pixels) {
        auto* s = reinterpret_cast<const std::uint8_t*>(&p);
        std::uint32_t c = s[0], m = s[1], y = s[2], k = s[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        p = Argb::pack(255, Argb::multiply(c, k), Argb::multiply(m, k), Argb::multiply(y, k));
    }
}

} // namespace

bool JpegDecoder::hasSignature(const core::Data& bytes) {
    return bytes.size() >= 3 && bytes.bytes()[0] == 0xff && bytes.bytes()[1] == 0xd8 &&
           bytes.bytes()[2] == 0xff;
}

std::shared_ptr<Image> JpegDecoder::decode(const core::Data& bytes, double scale) {
    if (!hasSignature(bytes))
        return nullptr;
    Decompressor d;
    Header header{};
    if (!readHeader(&d, &bytes, &header))
        return nullptr;

    std::vector<std::uint32_t> pixels(std::size_t{header.width} * header.height);
    std::vector<JSAMPROW> rows(header.height);
    for (JDIMENSION y = 0; y < header.height; ++y)
        rows[y] = reinterpret_cast<JSAMPROW>(pixels.data() + std::size_t{y} * header.width);
    if (!readRows(&d, rows.data()))
        return nullptr;
    if (header.cmyk)
        convertCmyk(pixels, header.adobeInverted);
    return Image::fromPixels(static_cast<int>(header.width), static_cast<int>(header.height),
                             std::move(pixels), scale);
}

} // namespace gfx
