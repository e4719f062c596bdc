#pragma once

// The sticker grids' columns (library, pack and recent screens): 4 cells a row on a screen
// narrower than 400 points, else 5, 60 points wide, with one gap between neighbours and at both
// edges, so that a row is always full. The screens read the main screen's width at every
// question.
namespace StickerGridLayout {

constexpr double cellWidth = 60;
// Between rows, in all three grids.
constexpr double lineSpacing = 25;

int columnCount(double screenWidth);
// (W - 60 n) / (n + 1), in floating point.
double spacing(double screenWidth);

} // namespace StickerGridLayout
