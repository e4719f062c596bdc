/*
 * Builds immutable images. withData picks a decoder by the bytes' signature; a GIF gives only its
 * first composed frame. Every factory goes through the private constructor with a usable scale.
 * Pixels live in a shared const vector, so withScale and resizableImageWithCapInsets make new
 * Image objects over the same pixels instead of copying them.
 */
#include "platform/gfx/Image.h"

#include "platform/gfx/GifComposer.h"
#include "platform/gfx/GifDecoder.h"
#include "platform/gfx/JpegDecoder.h"
#include "platform/gfx/PngDecoder.h"

#include <cmath>

namespace gfx {

namespace {

// A NaN, infinite, zero or negative scale becomes 1, so size() never divides by an unusable value:
// usableScale(0) and usableScale(-2) are both 1.0.
double usableScale(double scale) {
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

// Scanning stops at one frame, so later frames are never read. The composed canvas covers the
// whole logical screen, which is what fromPixels checks against width times height.
std::shared_ptr<Image> firstGifFrame(const core::Data& bytes, double scale) {
    auto decoder = GifDecoder::open(bytes);
    if (!decoder || !decoder->scan(1))
        return nullptr;
    GifComposer composer(*decoder);
    if (!composer.composeTo(0))
        return nullptr;
    return Image::fromPixels(decoder->width(), decoder->height(), composer.takeCanvas(), scale);
}

} // namespace

Image::Image(int w, int h, std::shared_ptr<const std::vector<std::uint32_t>> pixels, double scale)
    : m_pixelWidth(w), m_pixelHeight(h), m_scale(scale), m_pixels(std::move(pixels)) {}

std::shared_ptr<Image> Image::withData(const core::Data& bytes, double scale) {
    if (PngDecoder::hasSignature(bytes))
        return PngDecoder::decode(bytes, scale);
    if (JpegDecoder::hasSignature(bytes))
        return JpegDecoder::decode(bytes, scale);
    if (GifDecoder::hasSignature(bytes))
        return firstGifFrame(bytes, scale);
    return nullptr;
}

std::shared_ptr<Image> Image::fromPixels(int pixelWidth, int pixelHeight, std::vector<std::uint32_t> pixels,
                                         double scale) {
    // A 3 by 2 image needs exactly 6 pixels; 5 or 7 give null.
    if (pixelWidth <= 0 || pixelHeight <= 0 ||
        pixels.size() != static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight))
        return nullptr;
    auto shared = std::make_shared<const std::vector<std::uint32_t>>(std::move(pixels));
    return std::shared_ptr<Image>(new Image(pixelWidth, pixelHeight, std::move(shared), usableScale(scale)));
}

std::shared_ptr<Image> Image::fromSharedPixels(int pixelWidth, int pixelHeight,
                                               std::shared_ptr<const std::vector<std::uint32_t>> pixels,
                                               double scale) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || !pixels ||
        pixels->size() != static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight))
        return nullptr;
    return std::shared_ptr<Image>(new Image(pixelWidth, pixelHeight, std::move(pixels), usableScale(scale)));
}

std::shared_ptr<Image> Image::empty() {
    // Every empty image shares this one static empty vector, so making one allocates no pixel
    // buffer.
    static const auto none = std::make_shared<const std::vector<std::uint32_t>>();
    return std::shared_ptr<Image>(new Image(0, 0, none, 1.0));
}

std::shared_ptr<Image> Image::withScale(double scale) const {
    return std::shared_ptr<Image>(new Image(m_pixelWidth, m_pixelHeight, m_pixels, usableScale(scale)));
}

std::shared_ptr<Image> Image::resizableImageWithCapInsets(EdgeInsets insets) const {
    // Negative and non-finite insets become 0: -0.5 or NaN is stored as 0.0, while 4.0 stays 4.0.
    auto inset = [](double value) { return std::isfinite(value) && value > 0 ? value : 0.0; };
    std::shared_ptr<Image> copy(new Image(m_pixelWidth, m_pixelHeight, m_pixels, m_scale));
    copy->m_capInsets = {inset(insets.top), inset(insets.left), inset(insets.bottom), inset(insets.right)};
    copy->m_resizable = true;
    return copy;
}

} // namespace gfx
