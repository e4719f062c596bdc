/*
 * Rect stores an origin and a size and derives every edge from them, so maxX is origin.x plus
 * width; its operations return new rectangles and leave the receiver as it was. Equality is member
 * by member, so a NaN member makes two values unequal.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace gfx {

// Points, sizes and rectangles in points (not pixels), with the origin at the top left.
struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0, height = 0;
    bool operator==(const Size&) const = default;
    // A NaN width or height compares false both ways, so such a size is not reported empty; zero
    // or negative sides are.
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

struct EdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}
    Rect(Point o, Size s) : origin(o), size(s) {}

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    Point center() const { return {midX(), midY()}; }
    bool isEmpty() const { return size.isEmpty(); }
    bool isFinite() const {
        return std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(size.width) &&
               std::isfinite(size.height);
    }

    // Half-open on the far edges, as hit testing expects.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    Rect offsetBy(double dx, double dy) const {
        return {origin.x + dx, origin.y + dy, size.width, size.height};
    }
    Rect insetBy(double dx, double dy) const {
        // Positive amounts shrink from both sides: (0,0,10,10) inset by 2 and 3 gives (2,3,6,4);
        // amounts past half a side leave a negative size, which isEmpty() reports.
        return {origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy};
    }
    Rect intersection(const Rect& o) const {
        double x1 = std::max(minX(), o.minX()), y1 = std::max(minY(), o.minY());
        double x2 = std::min(maxX(), o.maxX()), y2 = std::min(maxY(), o.maxY());
        // Rectangles that only touch, or do not meet at all, give the default (0,0,0,0).
        if (x2 <= x1 || y2 <= y1)
            return {};
        return {x1, y1, x2 - x1, y2 - y1};
    }
    // The smallest rectangle holding both.
    Rect united(const Rect& o) const {
        // Empty rectangles are not skipped: (0,0,1,1) united with (5,5,0,0) gives (0,0,5,5).
        double x1 = std::min(minX(), o.minX()), y1 = std::min(minY(), o.minY());
        double x2 = std::max(maxX(), o.maxX()), y2 = std::max(maxY(), o.maxY());
        return {x1, y1, x2 - x1, y2 - y1};
    }
    bool operator==(const Rect&) const = default;
};

} // namespace gfx
