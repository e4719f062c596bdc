#pragma once

#include "platform/ui/CollectionViewDelegateFlowLayout.h"

// The sticker grids' layout (library, pack and recent screens): 4 cells a row on a screen
// narrower than 400 points, else 5, 60 points wide, with one gap between neighbours and at both
// edges, so that a row is always full; 25 points between rows; the screen's own space above the
// first row and below the last. The grids read the main screen's width at every question.
class StickerGridLayout : public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr double cellWidth = 60;
    static constexpr double lineSpacing = 25;

    static int columnCount(double screenWidth);
    // (W - 60 n) / (n + 1), in floating point.
    static double spacing(double screenWidth);

    std::optional<gfx::Size>
    collectionView_layout_sizeForItemAtIndexPath(ui::CollectionView& collectionView,
                                                 ui::CollectionViewFlowLayout& layout,
                                                 ui::IndexPath indexPath) final;
    std::optional<double> collectionView_layout_minimumLineSpacingForSectionAtIndex(
        ui::CollectionView& collectionView, ui::CollectionViewFlowLayout& layout, std::size_t section) final;
    std::optional<double> collectionView_layout_minimumInteritemSpacingForSectionAtIndex(
        ui::CollectionView& collectionView, ui::CollectionViewFlowLayout& layout, std::size_t section) final;
    std::optional<gfx::EdgeInsets> collectionView_layout_insetForSectionAtIndex(
        ui::CollectionView& collectionView, ui::CollectionViewFlowLayout& layout, std::size_t section) final;

protected:
    // Cells cellHeight points high, edgeInset points above the first row and below the last.
    StickerGridLayout(double cellHeight, double edgeInset)
        : m_cellHeight(cellHeight), m_edgeInset(edgeInset) {}

private:
    double m_cellHeight;
    double m_edgeInset;
};
