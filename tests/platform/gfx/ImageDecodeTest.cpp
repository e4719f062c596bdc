/*
 * Decodes PNG, JPEG and GIF bytes through gfx::Image::withData and checks the result against the
 * Picture the bytes were built from. The test data is encoded on the fly by the test-support
 * encoders and GifBuilder, so every expectation follows from the source picture. Parameterised
 * suites cover the point size for each format and scale, every PNG layout with and without
 * interlacing, JPEG colour models within a lossy tolerance, and GIF still-image rules. A table of
 * broken inputs and a seeded random-damage loop check that bad bytes give nullptr or an image with
 * real dimensions.
 */
#include "platform/gfx/Image.h"
#include "testsupport/GifBuilder.h"
#include "testsupport/TestImages.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace gfx_testing;

namespace {

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
const Rgba kBlack{0, 0, 0, 255}, kClear{0, 0, 0, 0};

enum class Format { Png, Jpeg, Gif };

// Turns the same picture into bytes of the chosen format. The GIF path uses the builder's web
// palette and indices, with one frame covering the whole screen.
core::Data encodeAs(Format format, const Picture& picture) {
    switch (format) {
    case Format::Png:
        return encodePng(picture, PngKind::Rgba8);
    case Format::Jpeg:
        return encodeJpeg(picture, JpegKind::Rgb);
    case Format::Gif:
        return GifBuilder(picture.width, picture.height, GifBuilder::webPalette())
            .frame({0, 0, picture.width, picture.height, GifBuilder::webIndices(picture)})
            .build();
    }
    return {};
}

std::string formatName(Format f) {
    return f == Format::Png ? "png" : f == Format::Jpeg ? "jpeg" : "gif";
}

// ASSERT inside this helper returns only from the helper, so the first mismatch stops the pixel
// loop instead of reporting every later pixel.
void expectPixels(const gfx::Image& image, const Picture& expected) {
    ASSERT_EQ(image.pixelWidth(), expected.width);
    ASSERT_EQ(image.pixelHeight(), expected.height);
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            ASSERT_EQ(image.pixelAt(x, y), word(expected.at(x, y))) << "at " << x << "," << y;
}

// Within a lossy codec's error, per channel.
void expectNear(std::uint32_t actual, Rgba expected, int tolerance, const std::string& where) {
    // Compares each of the four bytes of the word separately, so a pixel passes only if every byte
    // is within tolerance of the expected one.
    std::uint32_t e = word(expected);
    for (int shift : {24, 16, 8, 0})
        EXPECT_NEAR(int((actual >> shift) & 0xff), int((e >> shift) & 0xff), tolerance)
            << where << " channel " << shift;
}

// The size in points is the size in pixels over the scale, for each format; a scale that is not
// positive counts as 1 instead of making infinite sizes.
class DecodeAtScale : public testing::TestWithParam<std::tuple<Format, double>> {};

TEST_P(DecodeAtScale, SizeInPointsIsPixelsOverScale) {
    auto [format, scale] = GetParam();
    auto image = gfx::Image::withData(encodeAs(format, Picture::filled(240, 120, kRed)), scale);
    ASSERT_TRUE(image);
    // A scale of 0 is expected to be stored as 1, so the point size is 240 x 120 rather than a
    // division by zero.
    double used = scale > 0 ? scale : 1.0;
    EXPECT_EQ(image->pixelWidth(), 240);
    EXPECT_EQ(image->pixelHeight(), 120);
    EXPECT_EQ(image->scale(), used);
    EXPECT_DOUBLE_EQ(image->size().width, 240 / used);
    EXPECT_DOUBLE_EQ(image->size().height, 120 / used);
}

INSTANTIATE_TEST_SUITE_P(Formats, DecodeAtScale,
                         testing::Combine(testing::Values(Format::Png, Format::Jpeg, Format::Gif),
                                          testing::Values(1.0, 2.0, 3.0, 0.0)),
                         [](const auto& info) {
                             // Names come from the truncated scale, such as png_at_2. The listed
                             // scales must stay distinct after truncation, or two cases would get
                             // the same name.
                             return formatName(std::get<0>(info.param)) + "_at_" +
                                    std::to_string(int(std::get<1>(info.param)));
                         });

// Every PNG layout comes out as the same premultiplied words.
class PngLayouts : public testing::TestWithParam<std::tuple<PngKind, Interlace>> {};

TEST_P(PngLayouts, DecodeToTheSamePixels) {
    auto [kind, interlace] = GetParam();
    Picture picture = Picture::filled(13, 11, kClear); // odd sizes exercise the interlace passes
    // Grey kinds can only carry equal channels, and 1-bit grey only 0 or 255, so the picture is
    // built to fit each layout exactly and the comparison can be exact.
    bool grey = kind == PngKind::Grey8 || kind == PngKind::GreyAlpha8 || kind == PngKind::Grey1;
    bool alpha = kind == PngKind::Rgba8 || kind == PngKind::Rgba16 || kind == PngKind::GreyAlpha8 ||
                 kind == PngKind::PaletteWithAlpha;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            Rgba c;
            if (kind == PngKind::Grey1) {
                // Alternating black and white gives a checkerboard of the only two levels a 1-bit
                // image holds.
                std::uint8_t level = (x + y) % 2 ? 255 : 0;
                c = {level, level, level, 255};
            } else if (grey) {
                // x * 19 runs from 0 to 228 over the 13 columns, so it never wraps a byte.
                std::uint8_t level = std::uint8_t(x * 19);
                c = {level, level, level, 255};
            } else {
                // Columns 0-4 start red, the rest are green in rows 0-4 and blue below. The green
                // byte is then replaced by the column ramp, so many distinct colours appear.
                c = x < 5 ? kRed : y < 5 ? kGreen : kBlue;
                c.g = std::uint8_t(x * 19);
            }
            if (alpha)
                c.a = std::uint8_t(y * 25); // from clear to nearly opaque, premultiplied on decode
            picture.at(x, y) = c;
        }
    auto image = gfx::Image::withData(encodePng(picture, kind, interlace));
    ASSERT_TRUE(image);
    expectPixels(*image, picture);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PngLayouts,
                         testing::Combine(testing::Values(PngKind::Rgba8, PngKind::Rgb8, PngKind::Rgba16,
                                                          PngKind::Grey8, PngKind::GreyAlpha8, PngKind::Grey1,
                                                          PngKind::Palette, PngKind::PaletteWithAlpha),
                                          testing::Values(Interlace::None, Interlace::Adam7)));

struct JpegCase {
    const char* name;
    JpegKind kind;
    Rgba colours[4];
};

void PrintTo(const JpegCase& c, std::ostream* out) {
    *out << c.name;
}

class JpegColours : public testing::TestWithParam<JpegCase> {};

TEST_P(JpegColours, FlatAreasKeepTheirColour) {
    const JpegCase& c = GetParam();
    Picture picture = Picture::quadrants(32, 32, c.colours[0], c.colours[1], c.colours[2], c.colours[3]);
    auto image = gfx::Image::withData(encodeJpeg(picture, c.kind, 95));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->pixelWidth(), 32);
    // Away from the edges, where chroma subsampling blurs.
    const int points[4][2] = {{4, 4}, {27, 4}, {4, 27}, {27, 27}};
    // Each sample point sits 11 or 12 pixels from the quadrant boundary at 16. Quality 95 and a
    // tolerance of 6 per byte absorb the codec's error.
    for (int i = 0; i < 4; ++i)
        expectNear(image->pixelAt(points[i][0], points[i][1]), c.colours[i], 6, c.name + std::to_string(i));
}

// The grey case uses equal channels, since a grey JPEG stores nothing else. The CMYK case includes
// mixed colours, not only primaries.
INSTANTIATE_TEST_SUITE_P(
    Kinds, JpegColours,
    testing::Values(
        JpegCase{"rgb", JpegKind::Rgb, {kRed, kGreen, kBlue, kWhite}},
        JpegCase{"progressive", JpegKind::ProgressiveRgb, {kRed, kGreen, kBlue, kWhite}},
        JpegCase{"grey", JpegKind::Grey, {kBlack, {90, 90, 90, 255}, {180, 180, 180, 255}, kWhite}},
        JpegCase{"cmyk", JpegKind::AdobeCmyk, {kRed, {40, 160, 200, 255}, {100, 100, 20, 255}, kWhite}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GifStillImage, FirstFrameWithTransparency) {
    // 4 x 3 screen; the frame covers columns 1-3 of rows 0-1; index 2 is transparent.
    std::vector<gfx_testing::Rgb> palette = {{255, 0, 0}, {0, 0, 255}, {9, 9, 9}, {0, 255, 0}};
    // The indices run row by row. Row 0 gives red at x 1, transparent at x 2 and blue at x 3; row
    // 1 gives green at x 1 and 2 and transparent at x 3. Column 0 and row 2 lie outside the frame
    // and stay clear.
    GifFrame first{1, 0, 3, 2, {0, 2, 1, 3, 3, 2}};
    first.transparentIndex = 2;
    GifFrame second{0, 0, 4, 3, std::vector<std::uint8_t>(12, 3)}; // must not show in a still image
    auto image =
        gfx::Image::withData(GifBuilder(4, 3, palette).loopCount(0).frame(first).frame(second).build(), 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (gfx::Size{2, 1.5}));
    Picture expected = Picture::filled(4, 3, kClear);
    expected.at(1, 0) = kRed;
    expected.at(3, 0) = kBlue;
    expected.at(1, 1) = kGreen;
    expected.at(2, 1) = kGreen;
    expectPixels(*image, expected);
}

TEST(GifStillImage, InterlacedFrameAndLocalPalette) {
    Picture picture = Picture::filled(5, 11, kClear);
    GifFrame frame{0, 0, 5, 11, {}};
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 5; ++x) {
            // Row y uses index y % 4, so rows 0, 4 and 8 are red, and so on. Eleven rows give
            // every GIF interlace pass at least one row.
            frame.indices.push_back(std::uint8_t(y % 4));
            picture.at(x, y) = y % 4 == 0 ? kRed : y % 4 == 1 ? kGreen : y % 4 == 2 ? kBlue : kWhite;
        }
    frame.interlaced = true;
    frame.localPalette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // The global palette has only two entries, so indices 2 and 3 resolve only through the frame's
    // local palette.
    auto image = gfx::Image::withData(GifBuilder(5, 11, {{1, 2, 3}, {4, 5, 6}}).frame(frame).build());
    ASSERT_TRUE(image);
    expectPixels(*image, picture);
}

// Files that do not decode give no image, quietly; none of them may crash or read out of bounds
// (the sanitizers watch).
struct BadInput {
    const char* name;
    std::function<core::Data()> make;
};

// Copies the bytes, so a case can change them without touching the shared encoded constants.
std::vector<std::uint8_t> bytesOf(const core::Data& d) {
    return {d.begin(), d.end()};
}
core::Data cut(const core::Data& d, double fraction) {
    // Keeps the first size * fraction bytes, rounded down; cases pass n / size to keep about n
    // bytes.
    return core::Data(d.bytes(), std::size_t(d.size() * fraction));
}

// One 64 x 64 picture, encoded once in each format and shared by the broken-input cases and the
// damage test.
const Picture kSticker = Picture::sticker(64, 64);
const core::Data kPng = encodePng(kSticker, PngKind::Rgba8);
const core::Data kJpeg = encodeJpeg(kSticker, JpegKind::Rgb);
const core::Data kGif = GifBuilder(64, 64, GifBuilder::webPalette())
                            .frame({0, 0, 64, 64, GifBuilder::webIndices(kSticker)})
                            .build();

void PrintTo(const BadInput& input, std::ostream* out) {
    *out << input.name;
}

class UndecodableBytes : public testing::TestWithParam<BadInput> {};

TEST_P(UndecodableBytes, GiveNoImage) {
    // make() runs on each call, so both the default scale and scale 2 see fresh bytes.
    EXPECT_EQ(gfx::Image::withData(GetParam().make()), nullptr);
    EXPECT_EQ(gfx::Image::withData(GetParam().make(), 2), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, UndecodableBytes,
    testing::Values(
        BadInput{"empty", [] { return core::Data(); }},
        BadInput{"text", [] { return core::Data::fromString("not an image at all"); }},
        BadInput{"png_signature_only", [] { return cut(kPng, 8.0 / kPng.size()); }},
        BadInput{"png_truncated_header", [] { return cut(kPng, 20.0 / kPng.size()); }},
        BadInput{"png_truncated_half", [] { return cut(kPng, 0.5); }},
        BadInput{"png_without_end", [] { return core::Data(kPng.bytes(), kPng.size() - 12); }},
        BadInput{"png_bad_header_crc",
                 [] {
                     auto b = bytesOf(kPng);
                     // Offset 18 falls inside the IHDR data, which follows the 8-byte signature
                     // and the 8 bytes of chunk length and type, so the chunk's CRC no longer
                     // matches.
                     b[18] ^= 0x40;
                     return core::Data(b);
                 }},
        BadInput{"png_corrupt_data",
                 [] {
                     auto b = bytesOf(kPng);
                     // Bytes 60-79 lie past the header chunk, which ends at offset 33, so the
                     // header still reads and the damage hits later data.
                     for (std::size_t i = 60; i < 80; ++i)
                         b[i] ^= 0x5a;
                     return core::Data(b);
                 }},
        BadInput{"png_huge",
                 [] {
                     auto b = bytesOf(kPng);
                     // The header claims 100000 x 100000 pixels while the data still holds 64 x
                     // 64.
                     setPngDimensions(b, 100000, 100000);
                     return core::Data(b);
                 }},
        BadInput{"png_wide",
                 [] {
                     auto b = bytesOf(kPng);
                     setPngDimensions(b, 0x7fffffff, 1);
                     return core::Data(b);
                 }},
        BadInput{"jpeg_marker_only", [] { return cut(kJpeg, 3.0 / kJpeg.size()); }},
        BadInput{"jpeg_truncated_header", [] { return cut(kJpeg, 0.1); }},
        BadInput{"jpeg_truncated_half", [] { return cut(kJpeg, 0.5); }},
        BadInput{"jpeg_huge",
                 [] {
                     auto b = bytesOf(kJpeg);
                     setJpegDimensions(b, 65000, 65000);
                     return core::Data(b);
                 }},
        // The scan ends (at the end-of-image marker) after half the rows the header claims.
        BadInput{"jpeg_more_rows_than_its_data",
                 [] {
                     auto b = bytesOf(kJpeg);
                     setJpegDimensions(b, 64, 128);
                     return core::Data(b);
                 }},
        BadInput{"jpeg_zero_width",
                 [] {
                     auto b = bytesOf(kJpeg);
                     setJpegDimensions(b, 0, 64);
                     return core::Data(b);
                 }},
        BadInput{"gif_header_only", [] { return cut(kGif, 6.0 / kGif.size()); }},
        BadInput{"gif_truncated_half", [] { return cut(kGif, 0.5); }},
        BadInput{"gif_no_frames",
                 [] { return GifBuilder(8, 8, GifBuilder::webPalette()).loopCount(0).build(); }},
        BadInput{
            "gif_huge_screen",
            [] {
                return GifBuilder(60000, 60000, GifBuilder::webPalette()).frame({0, 0, 1, 1, {1}}).build();
            }},
        BadInput{"gif_no_colour_map",
                 [] {
                     // Drop the global colour table (flag and entries); the frame has none either.
                     auto b = bytesOf(GifBuilder(2, 2, {{1, 1, 1}, {2, 2, 2}}).solidFrame(1).build());
                     // The low 3 bits of the packed byte at offset 10 give 2^(n+1) colour entries
                     // of 3 bytes each; for example, n = 0 means 2 entries and 6 bytes.
                     std::size_t entries = std::size_t(3) << ((b[10] & 7) + 1);
                     // Clearing the top bit states that there is no global table. The table's
                     // bytes, right after the 13 bytes of header and screen descriptor, are then
                     // removed, so the frame follows directly.
                     b[10] &= 0x7f;
                     b.erase(b.begin() + 13, b.begin() + 13 + long(entries));
                     return core::Data(b);
                 }},
        BadInput{"gif_bad_code_size",
                 [] {
                     GifBuilder builder(8, 8, GifBuilder::webPalette());
                     builder.solidFrame(3);
                     auto b = bytesOf(builder.build());
                     b[builder.frameDataOffsets()[0]] = 12; // LZW minimum code size over 8
                     return core::Data(b);
                 }},
        BadInput{"gif_garbage_data",
                 [] {
                     GifBuilder builder(8, 8, GifBuilder::webPalette());
                     builder.solidFrame(3);
                     auto b = bytesOf(builder.build());
                     // The + 2 skips the code-size byte and the first sub-block's length byte. The
                     // loop stops short of the last two bytes, so the file still ends as before.
                     std::size_t start = builder.frameDataOffsets()[0] + 2;
                     for (std::size_t i = start; i + 2 < b.size(); ++i)
                         b[i] = 0xff; // every code past the table
                     return core::Data(b);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Random damage to each format: whatever comes out must be a whole image or nothing.
TEST(DamagedBytes, NeverCrash) {
    // A fixed seed and a linear congruential step make every round repeat identically from run to
    // run.
    std::uint32_t seed = 7;
    for (const core::Data* original : {&kPng, &kJpeg, &kGif}) {
        for (int round = 0; round < 150; ++round) {
            auto b = bytesOf(*original);
            int flips = 1 + round % 8;
            for (int i = 0; i < flips; ++i) {
                seed = seed * 1664525u + 1013904223u;
                // Damage positions fall in [6, size), leaving the first six bytes alone; the new
                // byte is the seed's top byte.
                std::size_t at = 6 + (seed >> 8) % (b.size() - 6); // keep the signature
                b[at] = std::uint8_t(seed >> 24);
            }
            if (round % 3 == 0)
                b.resize(b.size() * (round % 10 + 1) / 11);
            auto image = gfx::Image::withData(core::Data(b));
            // nullptr is acceptable, but an image that does come out must have positive pixel
            // dimensions.
            if (image) {
                EXPECT_GT(image->pixelWidth(), 0);
                EXPECT_GT(image->pixelHeight(), 0);
            }
        }
    }
}

} // namespace
