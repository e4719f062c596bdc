/*
 * Answers the flow layout's questions from the main screen's width: fixed-width cells, a column
 * count chosen by width, and one gap. That gap is used both between cells and as the left and
 * right inset, so n cells and n + 1 gaps fill the width exactly.
 */
#include "app/StickerGridLayout.h"

#include "platform/ui/Screen.h"

namespace {

double screenWidth() {
    return ui::Screen::main().bounds().width();
}

} // namespace

int StickerGridLayout::columnCount(double screenWidth) {
    return screenWidth < 400 ? 4 : 5;
}

double StickerGridLayout::spacing(double screenWidth) {
    int columns = columnCount(screenWidth);
    // At width 375 there are 4 columns and a gap of (375 - 240) / 5 = 27. At width 414 there are 5
    // columns and a gap of (414 - 300) / 6 = 19.
    return (screenWidth - cellWidth * columns) / (columns + 1);
}

std::optional<gfx::Size> StickerGridLayout::collectionView_layout_sizeForItemAtIndexPath(
    ui::CollectionView&, ui::CollectionViewFlowLayout&, ui::IndexPath) {
    return gfx::Size{cellWidth, m_cellHeight};
}

std::optional<double> StickerGridLayout::collectionView_layout_minimumLineSpacingForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewFlowLayout&, std::size_t) {
    return lineSpacing;
}

std::optional<double> StickerGridLayout::collectionView_layout_minimumInteritemSpacingForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewFlowLayout&, std::size_t) {
    return spacing(screenWidth());
}

std::optional<gfx::EdgeInsets>
StickerGridLayout::collectionView_layout_insetForSectionAtIndex(ui::CollectionView&,
                                                                ui::CollectionViewFlowLayout&, std::size_t) {
    double s = spacing(screenWidth());
    return gfx::EdgeInsets{m_edgeInset, s, m_edgeInset, s};
}
