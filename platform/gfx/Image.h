#pragma once

#include "platform/core/Data.h"
#include "platform/gfx/Geometry.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace gfx {

// A decoded still image: 32-bit premultiplied ARGB pixels in native byte order (cairo's
// CAIRO_FORMAT_ARGB32), and a scale that turns pixels into points. Immutable once made, so it is
// shared freely between views, caches and encoders.
class Image {
public:
    // Decodes PNG, JPEG or GIF (first frame) bytes, told apart by their signature. None when the
    // bytes do not decode, are truncated, or claim dimensions beyond a sane limit. The size in
    // points is the size in pixels divided by scale; a scale that is not positive counts as 1.
    static std::shared_ptr<Image> withData(const core::Data& bytes, double scale = 1.0);
    // A bundle image by name ("name" or "name.png"; another extension is used as given), taking
    // the @2x/@3x variant that matches the screen's scale, or else the nearest one there is
    // (larger before smaller at equal distance). None when no variant exists or decodes.
    static std::shared_ptr<Image> named(std::string_view name, double screenScale);
    // Takes ownership of pixels already in the image's format. None when the size is empty or the
    // pixel count does not match it.
    static std::shared_ptr<Image> fromPixels(int pixelWidth, int pixelHeight,
                                             std::vector<std::uint32_t> pixels, double scale = 1.0);
    // The same with pixels whose owner decides what happens to them after the last image (a
    // pool that takes the buffer back).
    static std::shared_ptr<Image> fromSharedPixels(int pixelWidth, int pixelHeight,
                                                   std::shared_ptr<const std::vector<std::uint32_t>> pixels,
                                                   double scale = 1.0);
    // A valid image without content: zero size, no pixels, draws nothing (what a bar is given to
    // show no background or no shadow line).
    static std::shared_ptr<Image> empty();

    Size size() const { return {m_pixelWidth / m_scale, m_pixelHeight / m_scale}; }
    bool isEmpty() const { return m_pixelWidth == 0 || m_pixelHeight == 0; }
    double scale() const { return m_scale; }
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }
    // Null for an empty image.
    const std::uint32_t* pixels() const { return m_pixels->data(); }
    std::uint32_t pixelAt(int x, int y) const {
        return (*m_pixels)[static_cast<std::size_t>(y) * m_pixelWidth + x];
    }

    // The same pixels at another scale, shared rather than copied (not resizable); a scale that
    // is not positive counts as 1.
    std::shared_ptr<Image> withScale(double scale) const;

    // The same pixels, stretched between the insets (points) when drawn at another size: the
    // corners keep their size, the edges stretch along their length, the centre both ways. An
    // inset is never negative: one computed below zero (half the height less one, for an image
    // under two points) or not a number counts as 0.
    std::shared_ptr<Image> resizableImageWithCapInsets(EdgeInsets insets) const;
    const EdgeInsets& capInsets() const { return m_capInsets; }
    bool isResizable() const { return m_resizable; }

private:
    Image(int w, int h, std::shared_ptr<const std::vector<std::uint32_t>> pixels, double scale);

    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    double m_scale = 1.0;
    // Shared with the resizable copies of this image.
    std::shared_ptr<const std::vector<std::uint32_t>> m_pixels;
    EdgeInsets m_capInsets;
    bool m_resizable = false;
};

} // namespace gfx
