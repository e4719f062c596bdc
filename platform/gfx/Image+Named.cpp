#include "platform/core/Bundle.h"
#include "platform/core/FileManager.h"
#include "platform/core/Path.h"
#include "platform/gfx/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

namespace gfx {

namespace {

// The bundle's icons and pictures: a few hundred kilobytes at most.
constexpr std::size_t namedFileLimit = std::size_t{16} << 20;

} // namespace

std::shared_ptr<Image> Image::named(std::string_view name, double screenScale) {
    if (name.empty())
        return nullptr;
    std::string base(name);
    std::string extension = core::Path::extension(name);
    if (extension.empty())
        extension = "png";
    else
        base.resize(base.size() - extension.size() - 1);

    // The variant for the screen first, then the nearest ones; at equal distance the larger,
    // which loses detail when drawn smaller instead of blurring when drawn larger.
    int wanted =
        std::isfinite(screenScale) ? std::clamp(static_cast<int>(std::lround(screenScale)), 1, 3) : 1;
    std::array<int, 3> scales = {1, 2, 3};
    std::sort(scales.begin(), scales.end(), [wanted](int a, int b) {
        int da = std::abs(a - wanted), db = std::abs(b - wanted);
        return da != db ? da < db : a > b;
    });

    const core::Bundle& bundle = core::Bundle::main();
    for (int scale : scales) {
        std::string file = base;
        if (scale > 1) {
            file += '@';
            file += char('0' + scale);
            file += 'x';
        }
        file += '.';
        file += extension;
        auto path = bundle.pathForResource(file);
        if (!path)
            continue;
        auto bytes = core::FileManager::readFile(*path, namedFileLimit);
        if (!bytes)
            continue;
        if (auto image = withData(*bytes, scale))
            return image;
    }
    return nullptr;
}

} // namespace gfx
