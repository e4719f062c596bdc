#include "platform/gfx/JpegDecoder.h"

#include "platform/gfx/Argb.h"
#include "platform/gfx/DecodeLimits.h"

#include <algorithm>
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

// Warnings are kept quiet, but those that say the data ran out (the file ends, or a scan ends
// before its blocks do) mark the file as truncated: libjpeg would fill the missing rows with grey.
void emitMessage(j_common_ptr cinfo, int level) {
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level < 0 && (manager->base.msg_code == JWRN_JPEG_EOF || manager->base.msg_code == JWRN_HIT_MARKER))
        manager->truncated = true;
}

// Every block of every component costs at least one bit of Huffman code (its DC difference), so
// n bytes of scans hold at most 8 n blocks: a header that claims more is lying about the size of
// the image. What counts is what follows the header (segments before it, such as comments, paint
// nothing). Arithmetic coding can go far below a bit per block and is left to the memory budget.
bool blocksBackedByData(const jpeg_decompress_struct& cinfo) {
    if (cinfo.arith_code)
        return true;
    std::uint64_t blocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c)
        blocks += std::uint64_t{cinfo.comp_info[c].width_in_blocks} * cinfo.comp_info[c].height_in_blocks;
    return blocks <= std::uint64_t{cinfo.src->bytes_in_buffer} * 8 + 64;
}

// A progressive file keeps every coefficient of the image (64 per block, padded to whole MCUs)
// until its last scan, beside the decoded pixels.
std::uint64_t coefficientBytes(const jpeg_decompress_struct& cinfo) {
    if (!cinfo.progressive_mode)
        return 0;
    std::uint64_t bytes = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& comp = cinfo.comp_info[c];
        auto roundUp = [](std::uint64_t n, std::uint64_t m) { return m ? (n + m - 1) / m * m : n; };
        bytes += roundUp(comp.width_in_blocks, comp.h_samp_factor) *
                 roundUp(comp.height_in_blocks, comp.v_samp_factor) * DCTSIZE2 * sizeof(JCOEF);
    }
    return bytes;
}

// Images larger than this are allocated only once the data has shown it holds every row, so a
// file that claims more rows than it has costs a few rows, not the image it claims. Smaller ones
// (stickers, photos) are allocated at once and read in one pass.
constexpr std::uint64_t kCheckedClaimBytes = std::uint64_t{16} << 20;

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
    if (!DecodeLimits::allows(header->width, header->height) || !blocksBackedByData(d->cinfo))
        return false;
    // The pixels and libjpeg's own memory stay within one decode's budget; libjpeg refuses
    // itself whatever its buffers would take beyond what is left.
    std::uint64_t pixelBytes = std::uint64_t{header->width} * header->height * 4;
    std::uint64_t coefficients = coefficientBytes(d->cinfo);
    if (pixelBytes + coefficients > DecodeLimits::maxBytes)
        return false;
    d->cinfo.mem->max_memory_to_use =
        std::max<long>(1, static_cast<long>(DecodeLimits::maxBytes - pixelBytes));
    header->cmyk = d->cinfo.jpeg_color_space == JCS_CMYK || d->cinfo.jpeg_color_space == JCS_YCCK;
    header->adobeInverted = d->cinfo.saw_Adobe_marker;
    if (header->cmyk)
        d->cinfo.out_color_space = JCS_CMYK; // libjpeg does not turn CMYK into RGB; we do
    else if constexpr (std::endian::native == std::endian::little)
        d->cinfo.out_color_space = JCS_EXT_BGRA;
    else
        d->cinfo.out_color_space = JCS_EXT_ARGB;
    // A progressive file is read whole here: one that ran out is refused before any pixel.
    if (!jpeg_start_decompress(&d->cinfo) || d->error.truncated)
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
        // Once the data has run out the rest is grey filler: stop there.
        if (d->cinfo.output_scanline == before || d->error.truncated)
            return false;
    }
    jpeg_finish_decompress(&d->cinfo);
    return !d->error.truncated;
}

bool skipEveryRow(Decompressor* d) {
    if (setjmp(d->error.jump))
        return false;
    jpeg_skip_scanlines(&d->cinfo, d->cinfo.output_height);
    return d->cinfo.output_scanline == d->cinfo.output_height && !d->error.truncated;
}

// Reads every scan of a sequential file through once without making pixels (libjpeg decodes the
// blocks of skipped rows but neither transforms nor converts them): whether the file really
// holds the rows its header claims, for the cost of a few rows. A progressive file needs no such
// pass: it is read whole before any pixel is allocated.
bool holdsEveryRow(const core::Data& bytes) {
    Decompressor d;
    Header header{};
    return readHeader(&d, &bytes, &header) && skipEveryRow(&d);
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

    std::size_t pixelCount = std::size_t{header.width} * header.height;
    if (pixelCount * 4 > kCheckedClaimBytes && !d.cinfo.progressive_mode && !holdsEveryRow(bytes))
        return nullptr;
    std::vector<std::uint32_t> pixels(pixelCount);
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
