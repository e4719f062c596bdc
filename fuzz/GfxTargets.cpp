#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTargets.h"
#include "platform/gfx/AnimatedImage.h"
#include "platform/gfx/DecodeLimits.h"
#include "platform/gfx/GifDecoder.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/JpegDecoder.h"
#include "platform/gfx/PngDecoder.h"

#include <vector>
#include <zlib.h>

namespace fuzzing {

namespace {

// A decoded image is whole: its size within the limits, every pixel there to read.
void checkImage(const std::shared_ptr<gfx::Image>& image) {
    if (!image)
        return;
    FUZZ_CHECK(image->pixelWidth() > 0 && image->pixelHeight() > 0);
    FUZZ_CHECK(
        gfx::DecodeLimits::allows(std::uint64_t(image->pixelWidth()), std::uint64_t(image->pixelHeight())));
    std::uint32_t mix = 0;
    std::size_t count = std::size_t(image->pixelWidth()) * std::size_t(image->pixelHeight());
    for (std::size_t i = 0; i < count; i += 97)
        mix ^= image->pixels()[i];
    mix ^= image->pixels()[count - 1];
    volatile std::uint32_t sink = mix;
    (void)sink;
}

// Every chunk's CRC made right, so that mutations reach the decoder instead of stopping at the
// checksum (a wrong CRC is refused at once, and the unit tests cover that).
std::vector<std::uint8_t> withChunkCrcsFixed(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        std::size_t length = std::size_t(bytes[at]) << 24 | std::size_t(bytes[at + 1]) << 16 |
                             std::size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length > bytes.size() - at - 12)
            break;
        std::uint32_t crc =
            static_cast<std::uint32_t>(::crc32(0, bytes.data() + at + 4, static_cast<uInt>(length + 4)));
        for (int i = 0; i < 4; ++i)
            bytes[at + 8 + length + std::size_t(i)] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        at += length + 12;
    }
    return bytes;
}

} // namespace

int png(const std::uint8_t* data, std::size_t size) {
    auto bytes = withChunkCrcsFixed(data, size);
    checkImage(gfx::PngDecoder::decode(core::Data(std::move(bytes)), 2.0));
    return 0;
}

int jpeg(const std::uint8_t* data, std::size_t size) {
    checkImage(gfx::JpegDecoder::decode(core::Data(data, size), 2.0));
    return 0;
}

// The still image of a GIF: its first frame.
int gif(const std::uint8_t* data, std::size_t size) {
    checkImage(gfx::Image::withData(core::Data(data, size), 1.0));
    return 0;
}

// An animated GIF played through twice, with the frame cache the last byte picks (0 is the
// automatic one), as a view would, jumping back once as a new loop does.
int animatedGif(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::size_t cacheSize = data[size - 1] % 4;
    auto predrawing =
        data[size - 1] & 4 ? gfx::AnimatedImage::Predrawing::Off : gfx::AnimatedImage::Predrawing::On;
    auto image = gfx::AnimatedImage::withGifData(core::Data(data, size), cacheSize, predrawing);
    if (!image)
        return 0;
    FUZZ_CHECK(image->frameCount() > 0);
    checkImage(image->posterImage());
    (void)image->loopCount();
    std::size_t frameBytes = std::size_t(image->size().width) * std::size_t(image->size().height) * 4 +
                             gfx::AnimatedImage::kFrameOverheadBytes;
    image->beginShowing();
    for (int loop = 0; loop < 2; ++loop) {
        for (std::size_t i = 0; i < image->frameCount(); ++i) {
            FUZZ_CHECK(image->delayAtIndex(i) > 0);
            checkImage(image->imageAtIndex(i));
            FUZZ_CHECK(image->cachedFrameBytes() <= image->frameCacheLimit() * frameBytes);
        }
    }
    checkImage(image->imageAtIndex(image->frameCount() / 2));
    FUZZ_CHECK(!image->imageAtIndex(image->frameCount()));
    image->endShowing();
    FUZZ_CHECK(image->cachedFrameBytes() <= frameBytes);
    checkImage(image->imageAtIndex(0));
    return 0;
}

} // namespace fuzzing
