#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {

// One item of a collection view. Whatever the item shows goes into the content view, which fills
// the cell. The collection view makes cells from the factory registered for a reuse identifier,
// gives them their frame before the data source sets them up, and puts them back in the pool of
// their identifier when their item leaves the screen; they come out again, through
// prepareForReuse(), for another item.
class CollectionViewCell : public View {
public:
    explicit CollectionViewCell(gfx::Rect frame = {});

    // Set by the collection view that made the cell; empty for a cell made elsewhere.
    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    const std::shared_ptr<View>& contentView();

    bool isHighlighted() const { return m_highlighted; }
    // The collection view highlights the item under a finger; subclasses recolour themselves.
    virtual void setHighlighted(bool highlighted);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);

    // Called as the cell is taken from the pool for another item: highlight and selection go.
    virtual void prepareForReuse();

    void layoutSubviews() override;

private:
    friend class CollectionView;
    void ensureContentView();

    std::string m_reuseIdentifier;
    std::shared_ptr<View> m_contentView;
    bool m_contentViewAdded = false;
    bool m_highlighted = false;
    bool m_selected = false;
};

} // namespace ui
