/*
 * Decodes sticker bytes into the pack screen's cell and provides two helpers that the library cell
 * also uses. setImageData_isGif decodes afresh at every call, a GIF into an animated image and
 * anything else through stillImageFittingWidth, notes bytes that do not decode, then passes both
 * results to showInOneOf, which picks the view by isGif alone. layoutSubviews stretches both image
 * views over the content area, so whichever is shown fills the cell.
 */
#include "app/ExpressionPreviewCell.h"

#include "app/StickerFile.h"
#include "platform/gfx/AnimatedImage.h"

#include <cmath>

std::shared_ptr<gfx::Image> ExpressionPreviewCell::stillImageFittingWidth(const core::Data& bytes,
                                                                          double width) {
    // Decoded once at scale 1 (points are pixels), then given the scale from its own size: the
    // same image as working the scale out first and decoding again, at half the cost.
    auto decoded = gfx::Image::withData(bytes, 1.0);
    if (!decoded)
        return nullptr;
    // A width that is zero, negative or not finite would make the scale infinite, negative or not
    // a number, so the scale-1 decode is returned as is.
    if (!std::isfinite(width) || width <= 0)
        return decoded; // a scale of 0 decodes at 1
    double longer =
        decoded->pixelWidth() < decoded->pixelHeight() ? decoded->pixelHeight() : decoded->pixelWidth();
    // Example: a 240 x 180 image fitted to a 60-point cell gets scale 240 / 60 = 4, a 60 x 45
    // point image.
    return decoded->withScale(longer / width);
}

void ExpressionPreviewCell::showInOneOf(ui::ImageView* staticImageView, ui::ImageView* animateImageView,
                                        std::shared_ptr<gfx::Image> still,
                                        std::shared_ptr<gfx::AnimatedImage> animated, bool isGif) {
    // The view is chosen by isGif, not by which image exists: a GIF whose bytes did not decode
    // shows an empty animated view.
    if (isGif) {
        if (staticImageView) {
            staticImageView->setHidden(true);
            // Clearing the hidden view drops the image left from the cell's previous use.
            staticImageView->setImage(nullptr);
        }
        if (animateImageView) {
            animateImageView->setHidden(false);
            animateImageView->setAnimatedImage(std::move(animated));
        }
    } else {
        if (staticImageView) {
            staticImageView->setHidden(false);
            staticImageView->setImage(std::move(still));
        }
        if (animateImageView) {
            animateImageView->setHidden(true);
            animateImageView->setImage(nullptr);
        }
    }
    for (ui::ImageView* view : {staticImageView, animateImageView}) {
        if (!view)
            continue;
        // Both views are rounded every time, since either may be the one shown after the next
        // reuse.
        view->layer().setCornerRadius(cornerRadius);
        view->setClipsToBounds(true);
    }
}

void ExpressionPreviewCell::setImageData_isGif(const std::optional<core::Data>& bytes, bool isGif,
                                               std::string_view source) {
    std::shared_ptr<gfx::Image> still;
    std::shared_ptr<gfx::AnimatedImage> animated;
    // Decoded with withGifData's default arguments, unlike the library cell, which passes a frame
    // cache size and predrawing.
    if (bytes && isGif)
        animated = gfx::AnimatedImage::withGifData(*bytes);
    else if (bytes)
        still = stillImageFittingWidth(*bytes, frame().width());
    if (bytes && !still && !animated)
        StickerFile::noteUndecodable(source, isGif);
    showInOneOf(staticImageView().get(), animateImageView().get(), std::move(still), std::move(animated),
                isGif);
}

void ExpressionPreviewCell::layoutSubviews() {
    CollectionViewCell::layoutSubviews();
    gfx::Rect area = contentView()->bounds();
    for (auto& view : {staticImageView(), animateImageView()})
        if (view)
            view->setFrame(area);
}
