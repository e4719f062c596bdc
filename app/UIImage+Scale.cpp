#include "app/UIImage+Scale.h"
#include "platform/gfx/Image.h"

#include <cmath>

namespace UIImage_Scale {

double properScaleWithImageData_toWidth(const core::Data& bytes, double width) {
    if (!std::isfinite(width) || width <= 0)
        return 0;
    // At scale 1 the size in points is the size in pixels.
    auto image = gfx::Image::withData(bytes, 1.0);
    gfx::Size size = image ? image->size() : gfx::Size{};
    double longer = size.width < size.height ? size.height : size.width;
    return longer / width;
}

} // namespace UIImage_Scale
