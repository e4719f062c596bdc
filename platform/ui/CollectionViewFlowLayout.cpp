/*
 * Works out every item's frame once per load and answers geometry queries from those frames.
 * prepareLayout walks the sections, takes insets, spacings and sizes from the delegate or from the
 * layout's own values, and packs items greedily into lines. For each section it records the
 * vertical span, each item's frame, and each line's span and item range. Queries skip sections by
 * their span and binary-search lines, which lie in increasing y, so they scan only lines the query
 * can reach. Queries reflect only the last prepareLayout.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDelegateFlowLayout.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// NaN, infinities, negatives and zero all become 0; for example -5 gives 0 and 12.5 stays 12.5.
double usable(double value) {
    return std::isfinite(value) && value > 0 ? value : 0;
}

gfx::Size usable(gfx::Size size) {
    return {usable(size.width), usable(size.height)};
}

gfx::EdgeInsets usable(gfx::EdgeInsets inset) {
    return {usable(inset.top), usable(inset.left), usable(inset.bottom), usable(inset.right)};
}

// Edges that only touch do not overlap, and an empty frame never overlaps, so items of no size are
// never reported.
bool overlaps(const gfx::Rect& frame, const gfx::Rect& rect) {
    return !frame.isEmpty() && frame.maxX() > rect.minX() && frame.minX() < rect.maxX() &&
           frame.maxY() > rect.minY() && frame.minY() < rect.maxY();
}

} // namespace

void CollectionViewFlowLayout::prepareLayout(CollectionView& collectionView) {
    m_sections.clear();
    auto delegate = std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(collectionView.delegate());
    gfx::EdgeInsets contentInset = collectionView.contentInset();
    // The bounds less the horizontal content insets, clamped to 0 when the insets are wider than
    // the bounds.
    double width = usable(collectionView.bounds().width() - contentInset.left - contentInset.right);
    double y = 0;
    std::size_t sectionCount = collectionView.numberOfSections();
    m_sections.reserve(sectionCount);
    for (std::size_t s = 0; s < sectionCount; ++s) {
        Section section;
        section.top = y;
        std::size_t count = collectionView.numberOfItemsInSection(s);
        // An empty section gets no insets and no lines; its top equals its bottom, so it takes no
        // height and queries skip it.
        if (count == 0) {
            section.bottom = y;
            m_sections.push_back(std::move(section));
            continue;
        }
        gfx::EdgeInsets inset = m_sectionInset;
        double lineSpacing = m_minimumLineSpacing, interitemSpacing = m_minimumInteritemSpacing;
        if (delegate) {
            inset = delegate->collectionView_layout_insetForSectionAtIndex(collectionView, *this, s)
                        .value_or(inset);
            lineSpacing =
                delegate->collectionView_layout_minimumLineSpacingForSectionAtIndex(collectionView, *this, s)
                    .value_or(lineSpacing);
            interitemSpacing =
                delegate
                    ->collectionView_layout_minimumInteritemSpacingForSectionAtIndex(collectionView, *this, s)
                    .value_or(interitemSpacing);
        }
        // Values are clamped after value_or, so a negative or NaN value counts as 0 whether it
        // came from the delegate or from the layout.
        inset = usable(inset);
        lineSpacing = usable(lineSpacing);
        interitemSpacing = usable(interitemSpacing);

        std::vector<gfx::Size> sizes(count, m_itemSize);
        for (std::size_t i = 0; i < count; ++i) {
            if (delegate)
                sizes[i] =
                    delegate->collectionView_layout_sizeForItemAtIndexPath(collectionView, *this, {s, i})
                        .value_or(m_itemSize);
            sizes[i] = usable(sizes[i]);
        }

        // This can be negative when the insets are wider than the width; the fit test then fails
        // for every second item, so each line holds one item.
        double available = width - inset.left - inset.right;
        section.frames.resize(count);
        y += inset.top;
        for (std::size_t i = 0; i < count;) {
            if (i > 0)
                y += lineSpacing;
            std::size_t first = i;
            double used = sizes[i].width, height = sizes[i].height;
            // A line's first item is always taken, even when wider than available, so the loop
            // always advances. Later items join while the running width plus spacing fits.
            // Example: with available 300, widths of 90 and spacing 10, the running widths are 90,
            // 190 and 290, and 390 does not fit, so three items go on each line.
            for (++i; i < count && used + interitemSpacing + sizes[i].width <= available + fitTolerance;
                 ++i) {
                used += interitemSpacing + sizes[i].width;
                height = std::max(height, sizes[i].height);
            }
            std::size_t n = i - first;
            // The items' widths alone, without the minimum spacings counted in used; 270 in the
            // example.
            double itemsWidth = used - interitemSpacing * static_cast<double>(n - 1);
            // The leftover room is shared between the gaps; in the example (300 - 270) / 2 gives a
            // gap of 15.
            double gap = n > 1 ? (available - itemsWidth) / static_cast<double>(n - 1) : 0;
            // A lone item is centred, but the offset never goes below the left inset, so an
            // oversized item starts at the left inset.
            double x = n > 1 ? inset.left : inset.left + std::max(0.0, (available - itemsWidth) / 2);
            for (std::size_t j = first; j < i; ++j) {
                // Centres each item vertically in its line: a 30-high item in a 50-high line sits
                // at y + 10.
                section.frames[j] = {x, y + (height - sizes[j].height) / 2, sizes[j].width, sizes[j].height};
                x += sizes[j].width + gap;
            }
            // Lines are appended in increasing y, which is the order firstLineBelow's binary
            // search relies on.
            section.lines.push_back({y, y + height, first, n});
            y += height;
        }
        y += inset.bottom;
        section.bottom = y;
        m_sections.push_back(std::move(section));
    }
    // The content width is the usable width; the height is where the last section ended.
    m_contentSize = {width, y};
}

std::optional<gfx::Rect> CollectionViewFlowLayout::frameForItemAtIndexPath(IndexPath indexPath) const {
    if (indexPath.section >= m_sections.size() ||
        indexPath.row >= m_sections[indexPath.section].frames.size())
        return std::nullopt;
    return m_sections[indexPath.section].frames[indexPath.row];
}

std::vector<CollectionViewFlowLayout::Line>::const_iterator
CollectionViewFlowLayout::firstLineBelow(const Section& section, double y) {
    // Finds the first line whose bottom is below y; a line that ends exactly at y does not count.
    return std::partition_point(section.lines.begin(), section.lines.end(),
                                [y](const Line& line) { return line.bottom <= y; });
}

std::vector<IndexPath> CollectionViewFlowLayout::indexPathsForItemsInRect(gfx::Rect rect) const {
    std::vector<IndexPath> items;
    if (rect.isEmpty())
        return items;
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const Section& section = m_sections[s];
        // Skips sections wholly above or below the rectangle; touching edges do not count.
        if (section.bottom <= rect.minY() || section.top >= rect.maxY())
            continue;
        for (auto line = firstLineBelow(section, rect.minY());
             line != section.lines.end() && line->top < rect.maxY(); ++line) {
            for (std::size_t i = line->first; i < line->first + line->count; ++i) {
                if (overlaps(section.frames[i], rect))
                    items.push_back({s, i});
            }
        }
    }
    return items;
}

std::optional<IndexPath> CollectionViewFlowLayout::indexPathForItemAtPoint(gfx::Point point) const {
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const Section& section = m_sections[s];
        // A section's span includes its top but not its bottom; an empty section has top equal to
        // bottom and never matches.
        if (point.y < section.top || point.y >= section.bottom)
            continue;
        auto line = firstLineBelow(section, point.y);
        // The point lies in a line gap or an inset of this section.
        if (line == section.lines.end() || line->top > point.y)
            return std::nullopt;
        for (std::size_t i = line->first; i < line->first + line->count; ++i) {
            if (section.frames[i].contains(point))
                return IndexPath{s, i};
        }
        // No other section spans this y, so the point hits nothing.
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace ui
