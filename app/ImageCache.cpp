#include "app/ImageCache.h"

std::shared_ptr<ImageCache> ImageCache::sharedInstance() {
    static std::shared_ptr<ImageCache> instance = std::make_shared<ImageCache>();
    return instance;
}

ImageCache::ImageCache() {
    setCountLimit(previewCountLimit);
    setTotalCostLimit(previewCostLimit);
}
