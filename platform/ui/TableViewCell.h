#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {

// One row of a table. Whatever the row shows goes into the content view, which fills the cell.
// A cell made for a reuse identifier goes back to its table's pool when its row leaves the
// screen and comes out again, through prepareForReuse(), for another row.
class TableViewCell : public View {
public:
    explicit TableViewCell(std::string reuseIdentifier = {}, gfx::Rect frame = {});

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    const std::shared_ptr<View>& contentView();

    bool isHighlighted() const { return m_highlighted; }
    // The table highlights the row under a finger; subclasses recolour themselves.
    virtual void setHighlighted(bool highlighted);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);

    // Called as the cell is taken from the pool for another row: highlight and selection go.
    virtual void prepareForReuse();

    void layoutSubviews() override;

private:
    void ensureContentView();

    std::string m_reuseIdentifier;
    std::shared_ptr<View> m_contentView;
    bool m_contentViewAdded = false;
    bool m_highlighted = false;
    bool m_selected = false;
};

} // namespace ui
