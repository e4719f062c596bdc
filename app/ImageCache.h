#pragma once

#include "platform/core/MemoryCache.h"

#include <cstddef>
#include <memory>

// The decoded previews of the library's pack cells, by "<display name>_<row>": a still preview
// as a gfx::Image, an animated one as a gfx::AnimatedImage (an entry reads back only as the type
// it was stored as). At most 50 entries; stored without a cost, so the cost limit never acts.
// Nothing removes entries but the limit and the platform's memory warnings.
class ImageCache : public core::MemoryCache {
public:
    static constexpr std::size_t previewCountLimit = 50;
    static constexpr std::size_t previewCostLimit = 10000000;

    // Made on the first call (on the main thread, where the pack cells are set up); lives until
    // the process ends.
    static std::shared_ptr<ImageCache> sharedInstance();
    // Lets go of the shared cache, so that the next use starts empty (test isolation).
    static void resetForTesting();

    ImageCache();
};
