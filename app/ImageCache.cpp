/*
 * Provides the one shared preview cache, created on first use and limited by its count and cost
 * constants.
 */
#include "app/ImageCache.h"

#include "platform/core/SharedInstance.h"

std::shared_ptr<ImageCache> ImageCache::sharedInstance() {
    return core::SharedInstance<ImageCache>::get();
}

void ImageCache::resetForTesting() {
    core::SharedInstance<ImageCache>::resetForTesting();
}

ImageCache::ImageCache() {
    setCountLimit(previewCountLimit);
    setTotalCostLimit(previewCostLimit);
}
