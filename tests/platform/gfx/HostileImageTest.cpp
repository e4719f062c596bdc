#include "platform/gfx/Image.h"
#include "testsupport/GifBuilder.h"
#include "testsupport/ResidentPeak.h"
#include "testsupport/TestImages.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace gfx_testing;

namespace {

std::vector<std::uint8_t> bytesOf(const core::Data& d) {
    return {d.begin(), d.end()};
}

// The PNG signature and header of a 1 x 1 image, then the header of a chunk that claims
// 0x7fffffff bytes and brings none: 41 bytes.
core::Data pngWithHugeChunk(const char* type) {
    auto b = bytesOf(encodePng(Picture::filled(1, 1, {1, 2, 3, 255}), PngKind::Rgba8));
    b.resize(8 + 25);
    b.insert(b.end(), {0x7f, 0xff, 0xff, 0xff});
    b.insert(b.end(), type, type + 4);
    return core::Data(b);
}

core::Data pngClaiming(core::Data png, std::uint32_t width, std::uint32_t height) {
    auto b = bytesOf(png);
    setPngDimensions(b, width, height);
    return core::Data(b);
}

core::Data jpegClaiming(core::Data jpeg, std::uint16_t width, std::uint16_t height) {
    auto b = bytesOf(jpeg);
    setJpegDimensions(b, width, height);
    return core::Data(b);
}

struct HostileFile {
    const char* name;
    std::function<core::Data()> make;
};

void PrintTo(const HostileFile& file, std::ostream* out) {
    *out << file.name;
}

class HostileImages : public testing::TestWithParam<HostileFile> {};

// Each of these once cost hundreds of megabytes (or 2 GiB) before it was refused, or came back
// as a huge grey image. Memory must follow the data that is really there.
TEST_P(HostileImages, AreRefusedForTheCostOfTheirData) {
    core::Data bytes = GetParam().make();
    testing_support::ResidentPeak peak;
    EXPECT_EQ(gfx::Image::withData(bytes), nullptr);
    auto growth = peak.growthBytes();
    if (!growth)
        GTEST_SKIP() << "the kernel does not report peak memory";
    EXPECT_LT(*growth, std::size_t{32} << 20) << bytes.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileImages,
    testing::Values(
        HostileFile{"png_text_chunk_of_2_gib", [] { return pngWithHugeChunk("tEXt"); }},
        HostileFile{"png_compressed_text_chunk_of_2_gib", [] { return pngWithHugeChunk("zTXt"); }},
        HostileFile{"png_international_text_chunk_of_2_gib", [] { return pngWithHugeChunk("iTXt"); }},
        HostileFile{"png_palette_suggestion_of_2_gib", [] { return pngWithHugeChunk("sPLT"); }},
        // 74 bytes claiming 16384 x 4096.
        HostileFile{
            "png_tiny_file_huge_header",
            [] { return pngClaiming(encodePng(Picture::filled(1, 1, {}), PngKind::Rgba8), 16384, 4096); }},
        // Real one-bit rows, 64 of the 4096 claimed: plausible at a glance, but the rows run out.
        HostileFile{
            "png_rows_run_out",
            [] { return pngClaiming(encodePng(Picture::noise(16384, 64, 5), PngKind::Grey1), 16384, 4096); }},
        HostileFile{"png_interlaced_tiny_file_huge_header",
                    [] {
                        return pngClaiming(
                            encodePng(Picture::noise(8, 8, 1), PngKind::Rgba8, Interlace::Adam7), 16384,
                            4096);
                    }},
        // 62 bytes with a 16384 x 4096 screen.
        HostileFile{
            "gif_tiny_file_huge_screen",
            [] {
                return GifBuilder(16384, 4096, {{0, 0, 0}, {255, 255, 255}}).frame({0, 0, 1, 1, {1}}).build();
            }},
        // A few hundred bytes claiming 16384 x 4096, whose scan ends at once.
        HostileFile{
            "jpeg_tiny_file_huge_header",
            [] { return jpegClaiming(encodeJpeg(Picture::sticker(16, 16), JpegKind::Rgb), 16384, 4096); }},
        // Enough scan data to back the claim, but a progressive 16384 x 4096 keeps 192 MiB of
        // coefficients beside 256 MiB of pixels.
        HostileFile{"jpeg_progressive_beyond_the_budget",
                    [] {
                        return jpegClaiming(
                            encodeJpeg(Picture::noise(512, 512, 3), JpegKind::ProgressiveRgb, 100), 16384,
                            4096);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Beyond 16 MiB of pixels the decoders read the data through once before they allocate; whole
// files must come through that check as they are.
TEST(LargeImages, DecodeWholeThroughTheRowCheck) {
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    Picture picture = Picture::quadrants(2100, 2100, red, blue, blue, red);
    struct Case {
        const char* name;
        core::Data bytes;
    } cases[] = {
        {"png", encodePng(picture, PngKind::Rgb8)},
        {"png_interlaced", encodePng(picture, PngKind::Rgb8, Interlace::Adam7)},
        {"jpeg", encodeJpeg(picture, JpegKind::Rgb)},
        {"jpeg_progressive", encodeJpeg(picture, JpegKind::ProgressiveRgb)},
    };
    for (auto& c : cases) {
        auto image = gfx::Image::withData(c.bytes);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->pixelWidth(), 2100) << c.name;
        EXPECT_EQ(image->pixelHeight(), 2100) << c.name;
        // Within JPEG's error: the top right quarter blue, the bottom right one red.
        auto channel = [&](int x, int y, int shift) { return int(image->pixelAt(x, y) >> shift & 0xff); };
        EXPECT_GT(channel(2000, 100, 0), 240) << c.name;
        EXPECT_LT(channel(2000, 100, 16), 16) << c.name;
        EXPECT_GT(channel(2000, 2000, 16), 240) << c.name;
        EXPECT_LT(channel(2000, 2000, 0), 16) << c.name;
    }
}

} // namespace
