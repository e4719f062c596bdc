#pragma once

#include "platform/gfx/Color.h"
#include "platform/ui/Control.h"

#include <cstddef>

namespace ui {

// A row of dots, one per page, centred in the control; the current page's dot in its own
// colour. Whoever shows the pages sets the current page as they scroll. A tap lifted on the
// control moves one page towards the side of the dots it was on and sends value-changed (none at
// either end), as on the phone.
class PageControl : public Control {
public:
    static constexpr double dotDiameter = 7;
    static constexpr double dotSpacing = 9; // between two dots

    explicit PageControl(gfx::Rect frame = {});

    std::size_t numberOfPages() const { return m_numberOfPages; }
    // The current page stays within the new count.
    void setNumberOfPages(std::size_t count);
    std::size_t currentPage() const { return m_currentPage; }
    // Past the last page: the last.
    void setCurrentPage(std::size_t page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);

    gfx::Color pageIndicatorTintColor() const { return m_pageIndicatorTintColor; }
    void setPageIndicatorTintColor(gfx::Color color);
    gfx::Color currentPageIndicatorTintColor() const { return m_currentPageIndicatorTintColor; }
    void setCurrentPageIndicatorTintColor(gfx::Color color);

    // The width the dots of that many pages take, and a dot's height.
    static gfx::Size sizeForNumberOfPages(std::size_t count);
    // Where the dot of a page lies, in the control's coordinates.
    gfx::Rect dotFrame(std::size_t page) const;

    void touchesEnded(const Touch& touch) override;
    void draw(GraphicsContext& context, gfx::Rect rect) const override;

private:
    bool showsDots() const { return m_numberOfPages > (m_hidesForSinglePage ? 1u : 0u); }

    std::size_t m_numberOfPages = 0;
    std::size_t m_currentPage = 0;
    bool m_hidesForSinglePage = false;
    gfx::Color m_pageIndicatorTintColor = gfx::Color::whiteColor().withAlpha(0.35);
    gfx::Color m_currentPageIndicatorTintColor = gfx::Color::whiteColor();
};

} // namespace ui
