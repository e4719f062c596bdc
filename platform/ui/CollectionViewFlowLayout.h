#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/IndexPath.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace ui {

class CollectionView;

// Lays a collection view's items out in lines that fill its width, line under line, section under
// section (vertical scrolling).
//
// Each section starts with its top inset; a line takes the next items for as long as they fit
// between the left and right insets with at least the inter-item spacing between them (within a
// hair's breadth, fitTolerance, so spacings worked out in floating point still fit); lines are the
// line spacing apart, and the bottom inset ends the section. As on the phone, a line's items are
// spread over the whole width: the first at the left inset, the last at the right one, the leftover
// room shared equally between the gaps (so the gaps are exactly the inter-item spacing when a line
// is full); an item alone on its line is centred. Items smaller than their line's tallest are
// centred in it vertically. An empty section takes no room.
//
// Sizes, spacings and insets come from the collection view's delegate when it is a
// CollectionViewDelegateFlowLayout that answers, else from this layout's own values; negative or
// non-finite values count as 0.
class CollectionViewFlowLayout {
public:
    static constexpr double fitTolerance = 0.001;

    CollectionViewFlowLayout() = default;
    CollectionViewFlowLayout(const CollectionViewFlowLayout&) = delete;
    CollectionViewFlowLayout& operator=(const CollectionViewFlowLayout&) = delete;

    // Changes take effect at the collection view's next load (reloadData).
    gfx::Size itemSize() const { return m_itemSize; }
    void setItemSize(gfx::Size size) { m_itemSize = size; }
    double minimumLineSpacing() const { return m_minimumLineSpacing; }
    void setMinimumLineSpacing(double spacing) { m_minimumLineSpacing = spacing; }
    double minimumInteritemSpacing() const { return m_minimumInteritemSpacing; }
    void setMinimumInteritemSpacing(double spacing) { m_minimumInteritemSpacing = spacing; }
    gfx::EdgeInsets sectionInset() const { return m_sectionInset; }
    void setSectionInset(gfx::EdgeInsets inset) { m_sectionInset = inset; }

    // Works out every item's frame for the collection view's sections and items (as it last
    // loaded them) and its width less its horizontal content insets.
    void prepareLayout(CollectionView& collectionView);

    gfx::Size collectionViewContentSize() const { return m_contentSize; }
    // None for an item the last preparation did not place.
    std::optional<gfx::Rect> frameForItemAtIndexPath(IndexPath indexPath) const;
    // The items whose frames overlap the rectangle, in index path order; items of no size show
    // nothing and are never in it. The cost depends on how many items the rectangle holds, not on
    // how many there are.
    std::vector<IndexPath> indexPathsForItemsInRect(gfx::Rect rect) const;
    std::optional<IndexPath> indexPathForItemAtPoint(gfx::Point point) const;

private:
    struct Line {
        double top = 0, bottom = 0;
        std::size_t first = 0, count = 0;
    };
    struct Section {
        double top = 0, bottom = 0;
        std::vector<gfx::Rect> frames;
        std::vector<Line> lines;
    };

    // The lines of the section that reach below y, from the first one on.
    static std::vector<Line>::const_iterator firstLineBelow(const Section& section, double y);

    gfx::Size m_itemSize{50, 50};
    double m_minimumLineSpacing = 10;
    double m_minimumInteritemSpacing = 10;
    gfx::EdgeInsets m_sectionInset;

    std::vector<Section> m_sections;
    gfx::Size m_contentSize;
};

} // namespace ui
