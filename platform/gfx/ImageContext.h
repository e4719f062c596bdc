#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

#include <memory>

namespace gfx {

// An offscreen drawing surface (cairo), sized in points at a scale; what is drawn into it can be
// taken out as an image.
class ImageContext {
public:
    ImageContext(Size size, bool opaque, double scale);
    ~ImageContext();
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;

    // Draws the image stretched into the rectangle (points).
    void drawImage(const Image& image, Rect rect);
    void fillRect(Rect rect, Color color);
    // A snapshot of what has been drawn; none when the context could not be made.
    std::shared_ptr<Image> image() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace gfx
