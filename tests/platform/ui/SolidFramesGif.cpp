/*
 * Builds a 4 x 4 test GIF with GifBuilder: a four-colour palette, the given loop count, then one
 * solid frame for each delay, with palette index i % 3 choosing red, green or blue.
 */
#include "tests/platform/ui/SolidFramesGif.h"

#include "testsupport/GifBuilder.h"

namespace testing_support {

core::Data solidFramesGif(const std::vector<int>& delaysCentiseconds, int loops) {
    gfx_testing::GifBuilder builder(4, 4, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}});
    builder.loopCount(loops);
    for (std::size_t i = 0; i < delaysCentiseconds.size(); ++i)
        builder.solidFrame(std::uint8_t(i % 3), delaysCentiseconds[i]);
    return builder.build();
}

} // namespace testing_support
