/*
 * Decodes images by calling libpng, libjpeg and giflib directly, reading from memory through a
 * Source cursor. libpng and libjpeg report errors by longjmp, so each setjmp sits in a small
 * helper that just returns false. The public function that set the library up then still reaches
 * its destroy call. Row pointers aim into caller-owned vectors, so pixels are written in place.
 */
#include "bench/gfx/BareDecoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <gif_lib.h>
#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace gfx_bench {

namespace {

struct Source {
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t position;
};

void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    // The check compares the remaining bytes rather than position plus length, which cannot
    // overflow. A short source raises png_error, which longjmps to whichever setjmp is armed.
    if (length > s->size - s->position)
        png_error(png, "truncated");
    std::memcpy(out, s->bytes + s->position, length);
    s->position += length;
}

bool pngHeader(png_structp png, png_infop info, png_uint_32* w, png_uint_32* h) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    *w = png_get_image_width(png, info);
    *h = png_get_image_height(png, info);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // This must follow the transform calls so the row layout libpng writes reflects them: four
    // bytes a pixel.
    png_read_update_info(png, info);
    return true;
}

bool pngRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

// base must stay first, because libjpeg hands back only the jpeg_error_mgr pointer and jpegExit
// casts it to the whole struct to reach jump.
struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Replaces libjpeg's error_exit, which would otherwise end the process, with a jump back into
// jpegRead.
void jpegExit(j_common_ptr c) {
    std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
}

bool jpegRead(jpeg_decompress_struct* cinfo, JpegError* error, const core::Data* bytes,
              std::vector<std::uint32_t>* pixels, std::vector<JSAMPROW>** rows) {
    if (setjmp(error->jump))
        return false;
    jpeg_mem_src(cinfo, bytes->bytes(), static_cast<unsigned long>(bytes->size()));
    jpeg_read_header(cinfo, TRUE);
    // Set between reading the header and starting decompression, where libjpeg takes output
    // settings.
    cinfo->out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(cinfo);
    pixels->resize(std::size_t(cinfo->output_width) * cinfo->output_height);
    (*rows)->resize(cinfo->output_height);
    for (JDIMENSION y = 0; y < cinfo->output_height; ++y)
        (**rows)[y] = reinterpret_cast<JSAMPROW>(pixels->data() + std::size_t(y) * cinfo->output_width);
    // jpeg_read_scanlines may return fewer rows than asked, so the loop resumes at output_scanline
    // each time.
    while (cinfo->output_scanline < cinfo->output_height)
        jpeg_read_scanlines(cinfo, (*rows)->data() + cinfo->output_scanline,
                            cinfo->output_height - cinfo->output_scanline);
    jpeg_finish_decompress(cinfo);
    return true;
}

int gifRead(GifFileType* gif, GifByteType* out, int length) {
    auto* s = static_cast<Source*>(gif->UserData);
    // At the end of the bytes this copies fewer than asked, down to 0; the short count is how
    // giflib sees the data run out.
    std::size_t n = std::min<std::size_t>(std::size_t(length), s->size - s->position);
    std::memcpy(out, s->bytes + s->position, n);
    s->position += n;
    return int(n);
}

} // namespace

std::size_t libpngDecode(const core::Data& bytes, std::vector<std::uint32_t>& pixels) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Source source{bytes.bytes(), bytes.size(), 0};
    png_set_read_fn(png, &source, pngRead);
    png_uint_32 w = 0, h = 0;
    std::size_t count = 0;
    if (pngHeader(png, info, &w, &h)) {
        // Computed in size_t so width times height cannot wrap at 32 bits; each row pointer lies w
        // pixels after the last.
        pixels.resize(std::size_t(w) * h);
        std::vector<png_bytep> rows(h);
        for (png_uint_32 y = 0; y < h; ++y)
            rows[y] = reinterpret_cast<png_bytep>(pixels.data() + std::size_t(y) * w);
        if (pngRows(png, info, rows.data()))
            count = pixels.size();
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return count;
}

std::size_t libjpegDecode(const core::Data& bytes, std::vector<std::uint32_t>& pixels) {
    jpeg_decompress_struct cinfo{};
    JpegError error{};
    cinfo.err = jpeg_std_error(&error.base);
    error.base.error_exit = jpegExit;
    jpeg_create_decompress(&cinfo);
    std::vector<JSAMPROW> rowPointers;
    std::vector<JSAMPROW>* rows = &rowPointers;
    bool ok = jpegRead(&cinfo, &error, &bytes, &pixels, &rows);
    jpeg_destroy_decompress(&cinfo);
    return ok ? pixels.size() : 0;
}

std::size_t giflibFirstFrame(const core::Data& bytes, std::vector<std::uint8_t>& indices) {
    Source source{bytes.bytes(), bytes.size(), 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, gifRead, &error);
    if (!gif)
        return 0;
    std::size_t count = 0;
    GifRecordType type;
    // Extension records are drained sub-block by sub-block until giflib hands back a null block.
    // The first image descriptor is read, then the loop stops, so later frames are never touched.
    while (DGifGetRecordType(gif, &type) == GIF_OK && type != TERMINATE_RECORD_TYPE) {
        if (type == EXTENSION_RECORD_TYPE) {
            int code;
            GifByteType* block;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                break;
            while (block)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    break;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) == GIF_ERROR)
            break;
        int w = gif->Image.Width, h = gif->Image.Height;
        indices.resize(std::size_t(w) * h);
        bool ok = true;
        // Rows land one after another at y times w; one failing line makes the result 0, though
        // indices keeps its size.
        for (int y = 0; y < h && ok; ++y)
            ok = DGifGetLine(gif, indices.data() + std::size_t(y) * w, w) == GIF_OK;
        count = ok ? indices.size() : 0;
        break;
    }
    DGifCloseFile(gif, &error);
    return count;
}

std::size_t giflibAllFrames(const core::Data& bytes) {
    Source source{bytes.bytes(), bytes.size(), 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, gifRead, &error);
    if (!gif)
        return 0;
    // DGifSlurp decodes every image; ImageCount is how many, so a 60-frame GIF gives 60.
    std::size_t count = DGifSlurp(gif) == GIF_OK ? std::size_t(gif->ImageCount) : 0;
    DGifCloseFile(gif, &error);
    return count;
}

} // namespace gfx_bench
