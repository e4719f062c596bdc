#pragma once

#include "platform/core/Data.h"
#include "platform/gfx/Image.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"

#include <memory>
#include <optional>
#include <string_view>

// The sticker cell of the pack and recent screens (prototype "ExpressionPreviewCell"): a still
// sticker in one image view, an animated one playing in the other, only one of them shown. No
// image is cached: every set-up decodes the bytes it is given.
class ExpressionPreviewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* reuseIdentifier = "ExpressionPreviewCell";
    static constexpr double cornerRadius = 8;

    using CollectionViewCell::CollectionViewCell;

    // A GIF plays in the animated view; anything else is decoded as a still image whose longer
    // side is the cell's width. Bytes that are missing or do not decode show nothing; source, the
    // file they came from, is then named on the console (once per file).
    void setImageData_isGif(const std::optional<core::Data>& bytes, bool isGif, std::string_view source = {});

    // The bytes decoded as a still image at the scale that makes its longer side `width` points
    // (the scale of UIImage_Scale::properScaleWithImageData_toWidth), decoding them once. None
    // when they do not decode.
    static std::shared_ptr<gfx::Image> stillImageFittingWidth(const core::Data& bytes, double width);
    // Shows the image in exactly one of the two views (the other hidden and cleared) and rounds
    // both: what both sticker cells do at every set-up. Either view may be missing.
    static void showInOneOf(ui::ImageView* staticImageView, ui::ImageView* animateImageView,
                            std::shared_ptr<gfx::Image> still, std::shared_ptr<gfx::AnimatedImage> animated,
                            bool isGif);

    // Outlets, not owned (the cell's views hold them).
    std::shared_ptr<ui::ImageView> staticImageView() const { return m_staticImageView.lock(); }
    void setStaticImageView(const std::shared_ptr<ui::ImageView>& view) { m_staticImageView = view; }
    std::shared_ptr<ui::ImageView> animateImageView() const { return m_animateImageView.lock(); }
    void setAnimateImageView(const std::shared_ptr<ui::ImageView>& view) { m_animateImageView = view; }

    // Both image views fill the cell.
    void layoutSubviews() override;

private:
    std::weak_ptr<ui::ImageView> m_staticImageView;
    std::weak_ptr<ui::ImageView> m_animateImageView;
};
