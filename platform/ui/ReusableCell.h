#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {

// What table and collection view cells have in common. Whatever the cell shows goes into the
// content view, which fills the cell. A cell with a reuse identifier goes back to its view's pool
// of that identifier when its row or item leaves the screen, and comes out again, through
// prepareForReuse(), for another.
class ReusableCell : public View {
public:
    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    const std::shared_ptr<View>& contentView();

    bool isHighlighted() const { return m_highlighted; }
    // The cell's view highlights the cell under a finger; subclasses recolour themselves.
    virtual void setHighlighted(bool highlighted);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);

    // Called as the cell is taken from the pool for another row or item: highlight and selection
    // go.
    virtual void prepareForReuse();

    void layoutSubviews() override;

protected:
    ReusableCell(std::string reuseIdentifier, gfx::Rect frame);

    void setReuseIdentifier(std::string reuseIdentifier) { m_reuseIdentifier = std::move(reuseIdentifier); }

private:
    void ensureContentView();

    std::string m_reuseIdentifier;
    std::shared_ptr<View> m_contentView;
    bool m_contentViewAdded = false;
    bool m_highlighted = false;
    bool m_selected = false;
};

} // namespace ui
