/*
 * Sets up a library cell from a pack's preview bytes and lays out its views. Decoded previews go
 * through the shared ImageCache: the key from cacheKey is looked up first, and only on a miss are
 * the bytes decoded and stored, as an animated image for a GIF or as a still fitted to the cell's
 * width. Display goes through ExpressionPreviewCell::showInOneOf, so this cell picks and rounds
 * its views as the pack screen's cell does.
 */
#include "app/ExpressionPackageCell.h"

#include "app/ExpressionPreviewCell.h"
#include "app/ImageCache.h"
#include "app/StickerFile.h"
#include "platform/gfx/AnimatedImage.h"

namespace {

// How far the title reaches past each side of the cell: into the gap, never across it (the
// narrowest gap, on a 320-point screen, is 16 points).
constexpr double titleOverhang = 6;

} // namespace

std::string ExpressionPackageCell::cacheKey(const std::string& title, std::int32_t index) {
    // Example: title "Cats" at index 3 gives the key "Cats_3".
    return title + "_" + std::to_string(index);
}

void ExpressionPackageCell::setPreviewImage_title_isGif_index(const std::optional<core::Data>& previewImage,
                                                              const std::string& title, bool isGif,
                                                              std::int32_t index, std::string_view source) {
    std::string key = cacheKey(title, index);
    auto cache = ImageCache::sharedInstance();
    std::shared_ptr<gfx::Image> still;
    std::shared_ptr<gfx::AnimatedImage> animated;
    if (isGif) {
        animated = cache->objectForKey<gfx::AnimatedImage>(key);
        // With a cache miss and no bytes, animated stays empty, so the cell shows nothing and
        // nothing is noted on the console.
        if (!animated && previewImage) {
            // No frame cache size asked for, frames predrawn.
            animated = gfx::AnimatedImage::withGifData(*previewImage, 0, gfx::AnimatedImage::Predrawing::On);
            if (animated)
                cache->setObject_forKey(animated, key);
        }
    } else {
        still = cache->objectForKey<gfx::Image>(key);
        if (!still && previewImage) {
            // Decoded at the cell's frame width at this moment; a later cache hit returns this
            // same image whatever the width is then.
            still = ExpressionPreviewCell::stillImageFittingWidth(*previewImage, frame().width());
            if (still)
                cache->setObject_forKey(still, key);
        }
    }
    // Only bytes that were present and did not decode are noted; a cache hit or missing bytes say
    // nothing.
    if (previewImage && !still && !animated)
        StickerFile::noteUndecodable(source, isGif);
    ExpressionPreviewCell::showInOneOf(staticImageView().get(), animateImageView().get(), std::move(still),
                                       std::move(animated), isGif);
    if (auto label = titleLabel())
        label->setText(title);
}

void ExpressionPackageCell::layoutSubviews() {
    CollectionViewCell::layoutSubviews();
    gfx::Rect area = contentView()->bounds();
    // Example: a 60-point-wide content area gives a 60 x 60 tile at the origin.
    gfx::Rect tile{0, 0, area.width(), area.width()};
    for (auto& view : {staticImageView(), animateImageView()})
        if (view)
            view->setFrame(tile);
    // Example: in a 60-point cell the label sits at x -6 and y 64 (60 + 4), 72 points wide and 16
    // high.
    if (auto label = titleLabel())
        label->setFrame(
            {-titleOverhang, tile.maxY() + titleGap, area.width() + 2 * titleOverhang, titleHeight});
}
