/*
 * Makes fixture images in memory. Picture builds straight RGBA pixel grids (flat, quartered,
 * sticker-like and noise), encodePng and encodeJpeg turn one into a file through libpng or
 * libjpeg, and setPngDimensions and setJpegDimensions patch the size an encoded file claims. Both
 * encoders collect their output in memory and send every library error to fail, which aborts, so
 * no error path ever returns to the caller. word gives the premultiplied ARGB value a test should
 * expect for a straight colour.
 */
#include "testsupport/TestImages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace gfx_testing {

namespace {

// Fixtures are always well formed: a library error here is a broken test, so it stops the run
// loudly instead of unwinding through C code.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "test image: %s\n", what);
    std::abort();
}

// Rounds to the nearest integer before clamping, so 255.6 gives 255 and -3.2 gives 0.
std::uint8_t clampByte(double v) {
    return std::uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

// Table-driven CRC-32, the checksum PNG chunks carry; the 256-entry table is built on the first
// call and kept for later ones.
std::uint32_t crc32(const std::uint8_t* data, std::size_t length) {
    static std::uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    // The all-ones start and the final inversion belong to CRC-32; without them the sum would not
    // match the one PNG decoders check.
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < length; ++i)
        c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void putBigEndian32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

// libpng requires its error handler not to return; fail aborts, so no setjmp is needed around the
// png calls below.
void pngError(png_structp, png_const_charp message) {
    fail(message);
}
void pngWarning(png_structp, png_const_charp) {}
// Appends each piece of output to the vector passed to png_set_write_fn, so the whole file builds
// up in memory.
void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void pngFlush(png_structp) {}

// Stands in for libjpeg's error_exit, which must not return; aborting means no longjmp target is
// needed.
void jpegError(j_common_ptr) {
    fail("libjpeg error");
}

} // namespace

std::uint32_t word(Rgba c) {
    auto mul = [&](std::uint32_t v) {
        std::uint32_t t = v * c.a + 128;
        return (t + (t >> 8)) >> 8;
    };
    return (std::uint32_t(c.a) << 24) | (mul(c.r) << 16) | (mul(c.g) << 8) | mul(c.b);
}

Picture Picture::filled(int width, int height, Rgba colour) {
    return Picture{width, height, std::vector<Rgba>(std::size_t(width) * height, colour)};
}

Picture Picture::quadrants(int width, int height, Rgba topLeft, Rgba topRight, Rgba bottomLeft,
                           Rgba bottomRight) {
    Picture p = filled(width, height, {});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The halves split at width / 2 and height / 2, so with a width of 5 columns 2 to 4
            // are right: the right and bottom halves take the extra column.
            bool right = x >= width / 2, bottom = y >= height / 2;
            p.at(x, y) = bottom ? (right ? bottomRight : bottomLeft) : (right ? topRight : topLeft);
        }
    return p;
}

Picture Picture::sticker(int width, int height, int variant) {
    Picture p = filled(width, height, {0, 0, 0, 0});
    // The variant moves the centre along a small ellipse and changes the grain seed, so frames
    // differ slightly yet come out the same on every run.
    double phase = variant * 0.3;
    double cx = width / 2.0 + std::sin(phase) * width * 0.06;
    double cy = height / 2.0 + std::cos(phase) * height * 0.04;
    double radius = std::min(width, height) * 0.42;
    std::uint32_t seed = 12345u + std::uint32_t(variant);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The seed steps for every pixel, transparent ones too, so each pixel's grain depends
            // only on its position and the variant.
            seed = seed * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, centred to the range -7.5 to 7.5.
            double grain = double(seed >> 28) - 7.5;
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            double d = std::sqrt(dx * dx + dy * dy);
            // Coverage falls from 1 to 0 across about one pixel at the rim, which makes the soft
            // edge; pixels outside it stay transparent.
            double coverage = std::clamp(radius - d + 0.5, 0.0, 1.0);
            if (coverage <= 0)
                continue;
            double shade = 1.0 - 0.35 * (d / radius);
            Rgba c{clampByte(250 * shade + grain), clampByte(200 * shade + grain),
                   clampByte(60 * shade + grain), clampByte(255 * coverage)};
            // Eyes and a mouth, flat dark shapes as drawn stickers have.
            double ex = std::abs(dx) - radius * 0.35, ey = dy + radius * 0.25;
            // abs(dx) mirrors one test into two eyes, 0.35 radius either side of the centre and
            // 0.25 radius above it; dark shapes keep c.a so they fade with the edge too.
            if (ex * ex + ey * ey < radius * radius * 0.015)
                c = {40, 30, 30, c.a};
            double mouth =
                std::abs(std::sqrt(dx * dx + (dy + radius * 0.1) * (dy + radius * 0.1)) - radius * 0.5);
            // The mouth is a band along a circle of half the radius centred 0.1 radius above the
            // centre, kept only below 0.15 radius under it; its thickness changes with the variant
            // through sin(phase).
            if (dy > radius * 0.15 && mouth < radius * 0.05 + std::sin(phase) * 2)
                c = {120, 40, 30, c.a};
            p.at(x, y) = c;
        }
    return p;
}

Picture Picture::noise(int width, int height, std::uint32_t seed) {
    Picture p = filled(width, height, {});
    // Each pixel takes one generator step and uses its top three bytes for red, green and blue,
    // always opaque; the same seed gives the same picture.
    for (auto& c : p.pixels) {
        seed = seed * 1664525u + 1013904223u;
        c = {std::uint8_t(seed >> 24), std::uint8_t(seed >> 16), std::uint8_t(seed >> 8), 255};
    }
    return p;
}

core::Data encodePng(const Picture& picture, PngKind kind, Interlace interlace) {
    int colourType = PNG_COLOR_TYPE_RGB_ALPHA, depth = 8, channels = 4;
    switch (kind) {
    case PngKind::Rgba8:
        break;
    case PngKind::Rgb8:
        colourType = PNG_COLOR_TYPE_RGB, channels = 3;
        break;
    case PngKind::Rgba16:
        depth = 16;
        break;
    case PngKind::Grey8:
        colourType = PNG_COLOR_TYPE_GRAY, channels = 1;
        break;
    case PngKind::GreyAlpha8:
        colourType = PNG_COLOR_TYPE_GRAY_ALPHA, channels = 2;
        break;
    case PngKind::Grey1:
        colourType = PNG_COLOR_TYPE_GRAY, channels = 1, depth = 1;
        break;
    case PngKind::Palette:
    case PngKind::PaletteWithAlpha:
        colourType = PNG_COLOR_TYPE_PALETTE, channels = 1;
        break;
    }

    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    std::map<std::uint32_t, std::uint8_t> paletteIndex;
    // The + 1 rounds bit-packed rows up: a 10-pixel Grey1 row has 10 / 8 = 1 whole byte plus 1, so
    // 2 bytes; byte-aligned kinds get a spare byte past the row IHDR describes. The zero fill
    // matters because Grey1 only ORs in white bits.
    std::size_t rowBytes = std::size_t(picture.width) * channels * depth / 8 + 1;
    std::vector<std::uint8_t> data(rowBytes * picture.height, 0);
    for (int y = 0; y < picture.height; ++y) {
        std::uint8_t* row = data.data() + rowBytes * y;
        for (int x = 0; x < picture.width; ++x) {
            Rgba c = picture.at(x, y);
            switch (kind) {
            case PngKind::Rgba8:
                // Copies the four bytes directly, relying on Rgba holding r, g, b, a in that
                // order, which is PNG's RGBA byte order.
                std::memcpy(row + x * 4, &c, 4);
                break;
            case PngKind::Rgb8:
                row[x * 3] = c.r, row[x * 3 + 1] = c.g, row[x * 3 + 2] = c.b;
                break;
            case PngKind::Rgba16: {
                const std::uint8_t v[] = {c.r, c.g, c.b, c.a};
                for (int i = 0; i < 4; ++i)
                    row[x * 8 + i * 2] = row[x * 8 + i * 2 + 1] = v[i]; // v * 257, big-endian
                break;
            }
            case PngKind::Grey8:
                row[x] = c.r;
                break;
            case PngKind::GreyAlpha8:
                row[x * 2] = c.r, row[x * 2 + 1] = c.a;
                break;
            case PngKind::Grey1:
                // Bits are packed most significant first: pixel 3 sets 0x10 in the row's first
                // byte.
                if (c.r >= 128)
                    row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
                break;
            case PngKind::Palette:
            case PngKind::PaletteWithAlpha: {
                // The key includes alpha, so equal RGB with different alpha gets separate entries;
                // indices follow first appearance. For Palette the alphas are gathered but never
                // written, so such entries show the same colour.
                std::uint32_t key = (std::uint32_t(c.a) << 24) | (c.r << 16) | (c.g << 8) | c.b;
                // The index is the palette size before the push, which is the slot the new colour
                // is pushed into; a 257th distinct colour aborts.
                auto [it, added] = paletteIndex.emplace(key, std::uint8_t(palette.size()));
                if (added) {
                    if (palette.size() == 256)
                        fail("too many colours for a palette");
                    palette.push_back(png_color{c.r, c.g, c.b});
                    alphas.push_back(c.a);
                }
                row[x] = it->second;
                break;
            }
            }
        }
    }

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t> out;
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), depth, colourType,
                 interlace == Interlace::Adam7 ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (kind == PngKind::PaletteWithAlpha)
        png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> rows(std::size_t(picture.height));
    for (int y = 0; y < picture.height; ++y)
        rows[std::size_t(y)] = data.data() + rowBytes * y;
    // png_write_image runs the Adam7 passes itself when IHDR asks for interlacing, so the same
    // full rows serve both layouts.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return core::Data(std::move(out));
}

core::Data encodeJpeg(const Picture& picture, JpegKind kind, int quality) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr error{};
    cinfo.err = jpeg_std_error(&error);
    // Set after jpeg_std_error fills the manager and before jpeg_create_compress, so failures
    // during creation also abort.
    error.error_exit = jpegError;
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates buffer and reports its size once compression finishes; it is copied into
    // Data and freed below.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(picture.width);
    cinfo.image_height = JDIMENSION(picture.height);
    // Progressive is plain RGB plus a scan script, so kind is folded to Rgb and the flag kept for
    // jpeg_simple_progression.
    bool progressive = kind == JpegKind::ProgressiveRgb;
    if (progressive)
        kind = JpegKind::Rgb;
    int components = kind == JpegKind::Rgb ? 3 : kind == JpegKind::Grey ? 1 : 4;
    cinfo.input_components = components;
    cinfo.in_color_space = kind == JpegKind::Rgb    ? JCS_RGB
                           : kind == JpegKind::Grey ? JCS_GRAYSCALE
                                                    : JCS_CMYK;
    // jpeg_set_defaults reads the colour space and component count, so they are set first; quality
    // and progression come after so the defaults do not overwrite them.
    jpeg_set_defaults(&cinfo);
    if (kind == JpegKind::AdobeCmyk)
        jpeg_set_colorspace(&cinfo, JCS_CMYK); // writes the Adobe segment
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<std::uint8_t> row(std::size_t(picture.width) * components);
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = int(cinfo.next_scanline);
        for (int x = 0; x < picture.width; ++x) {
            Rgba c = picture.at(x, y);
            std::uint8_t* out = row.data() + std::size_t(x) * components;
            if (kind == JpegKind::Rgb) {
                out[0] = c.r, out[1] = c.g, out[2] = c.b;
            } else if (kind == JpegKind::Grey) {
                out[0] = c.r;
            } else {
                // Inverted CMYK: the stored ink values are 255 - ink; K stored = max(r, g, b).
                int k = std::max({c.r, c.g, c.b});
                auto ink = [&](int v) { return k == 0 ? 0 : clampByte(v * 255.0 / k); };
                out[0] = ink(c.r), out[1] = ink(c.g), out[2] = ink(c.b), out[3] = std::uint8_t(k);
            }
        }
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&cinfo, &rowPointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    core::Data out(buffer, size);
    std::free(buffer);
    return out;
}

void setPngDimensions(std::vector<std::uint8_t>& png, std::uint32_t width, std::uint32_t height) {
    // Signature (8), then IHDR: length (4), type (4), width, height, ..., CRC over type and data.
    putBigEndian32(png.data() + 16, width);
    putBigEndian32(png.data() + 20, height);
    putBigEndian32(png.data() + 29, crc32(png.data() + 12, 17));
}

void setJpegDimensions(std::vector<std::uint8_t>& jpeg, std::uint16_t width, std::uint16_t height) {
    // Starts after the 2-byte SOI and stops while i + 8 is still inside; the first SOF0 or SOF2
    // marker is taken, followed by length (2), precision (1), then big-endian height at i + 5 and
    // width at i + 7.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xff && (jpeg[i + 1] == 0xc0 || jpeg[i + 1] == 0xc2)) {
            jpeg[i + 5] = std::uint8_t(height >> 8), jpeg[i + 6] = std::uint8_t(height);
            jpeg[i + 7] = std::uint8_t(width >> 8), jpeg[i + 8] = std::uint8_t(width);
            return;
        }
    }
    fail("no SOF marker");
}

} // namespace gfx_testing
