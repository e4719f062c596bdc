#include "app/StickerGridLayout.h"

namespace StickerGridLayout {

int columnCount(double screenWidth) {
    return screenWidth < 400 ? 4 : 5;
}

double spacing(double screenWidth) {
    int columns = columnCount(screenWidth);
    return (screenWidth - cellWidth * columns) / (columns + 1);
}

} // namespace StickerGridLayout
