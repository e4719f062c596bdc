#pragma once

#include "platform/core/Data.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The library grid's cell (prototype "ExpressionLibraryCell"): a pack's preview sticker on a
// square tile, still or playing, and the pack's display name under it. Decoded previews are kept
// in the shared ImageCache under "<title>_<row>", so a cell set up again for the same row does not
// decode again; the bytes are still read by the caller at every set-up.
class ExpressionPackageCell : public ui::CollectionViewCell {
public:
    static constexpr const char* reuseIdentifier = "ExpressionLibraryCell";
    // Between the tile and the title.
    static constexpr double titleGap = 4;
    static constexpr double titleHeight = 16;

    using CollectionViewCell::CollectionViewCell;

    // Shows the preview (from the cache, else decoded and cached when it decodes) and the title.
    // Nothing is cached for bytes that are missing or do not decode: the next set-up tries again.
    // source, the file the bytes came from, is named on the console when they do not decode.
    void setPreviewImage_title_isGif_index(const std::optional<core::Data>& previewImage,
                                           const std::string& title, bool isGif, std::int32_t index,
                                           std::string_view source = {});

    // "<title>_<index>".
    static std::string cacheKey(const std::string& title, std::int32_t index);

    // Outlets, not owned (the cell's views hold them).
    std::shared_ptr<ui::ImageView> staticImageView() const { return m_staticImageView.lock(); }
    void setStaticImageView(const std::shared_ptr<ui::ImageView>& view) { m_staticImageView = view; }
    std::shared_ptr<ui::ImageView> animateImageView() const { return m_animateImageView.lock(); }
    void setAnimateImageView(const std::shared_ptr<ui::ImageView>& view) { m_animateImageView = view; }
    std::shared_ptr<ui::Label> titleLabel() const { return m_titleLabel.lock(); }
    void setTitleLabel(const std::shared_ptr<ui::Label>& label) { m_titleLabel = label; }

    // The image views fill a square as wide as the cell at its top; the title lies under it,
    // a little wider than the cell so that a longer name still fits.
    void layoutSubviews() override;

private:
    std::weak_ptr<ui::ImageView> m_staticImageView;
    std::weak_ptr<ui::ImageView> m_animateImageView;
    std::weak_ptr<ui::Label> m_titleLabel;
};
