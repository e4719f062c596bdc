#include "platform/gfx/ImagePieces.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

// Two caps kept within a length, shrunk in proportion when together they exceed it.
void clampPair(double a, double b, double limit, double& outA, double& outB) {
    a = std::max(0.0, a);
    b = std::max(0.0, b);
    double k = a + b > limit ? limit / (a + b) : 1.0;
    outA = a * k;
    outB = b * k;
}

} // namespace

std::vector<ImagePiece> piecesForDrawing(const Image& image, Rect rect) {
    std::vector<ImagePiece> pieces;
    if (!rect.isFinite() || rect.isEmpty() || image.isEmpty())
        return pieces;
    double w = image.pixelWidth(), h = image.pixelHeight();
    EdgeInsets caps = image.capInsets();
    bool nine = image.isResizable() && (caps.top > 0 || caps.left > 0 || caps.bottom > 0 || caps.right > 0);
    if (!nine) {
        pieces.push_back({Rect(0, 0, w, h), rect});
        return pieces;
    }
    double s = image.scale();
    // Caps in pixels of the source, kept inside it; in points of the destination, shrunk
    // proportionally when the rectangle is smaller than the caps together.
    double sl, sr, st, sb, dl, dr, dt, db;
    clampPair(caps.left * s, caps.right * s, w, sl, sr);
    clampPair(caps.top * s, caps.bottom * s, h, st, sb);
    clampPair(sl / s, sr / s, rect.width(), dl, dr);
    clampPair(st / s, sb / s, rect.height(), dt, db);
    const double sx[] = {0, sl, w - sr, w};
    const double sy[] = {0, st, h - sb, h};
    const double dx[] = {rect.x(), rect.x() + dl, rect.maxX() - dr, rect.maxX()};
    const double dy[] = {rect.y(), rect.y() + dt, rect.maxY() - db, rect.maxY()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Rect source(sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row]);
            Rect destination(dx[column], dy[row], dx[column + 1] - dx[column], dy[row + 1] - dy[row]);
            if (source.width() > 0 && source.height() > 0 && destination.width() > 0 &&
                destination.height() > 0)
                pieces.push_back({source, destination});
        }
    }
    return pieces;
}

} // namespace gfx
