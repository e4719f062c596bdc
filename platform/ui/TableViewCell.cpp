/*
 * A table row's cell that owns a content view sized to its bounds. The content view is inserted as
 * subview 0 the first time contentView() or layoutSubviews runs after a std::shared_ptr holds the
 * cell. The highlighted and selected flags are plain state, and prepareForReuse clears both.
 */
#include "platform/ui/TableViewCell.h"

namespace ui {

TableViewCell::TableViewCell(std::string reuseIdentifier, gfx::Rect frame)
    : View(frame), m_reuseIdentifier(std::move(reuseIdentifier)),
      m_contentView(std::make_shared<View>(gfx::Rect{{0, 0}, frame.size})) {}

void TableViewCell::ensureContentView() {
    // A view takes subviews only once a std::shared_ptr holds it, which is after construction.
    if (!m_contentViewAdded && !weak_from_this().expired()) {
        // The flag is set before inserting, so later calls never add the content view a second
        // time.
        m_contentViewAdded = true;
        m_contentView->setFrame(bounds());
        insertSubview(m_contentView, 0);
    }
}

const std::shared_ptr<View>& TableViewCell::contentView() {
    ensureContentView();
    return m_contentView;
}

void TableViewCell::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
}

void TableViewCell::setSelected(bool selected) {
    m_selected = selected;
}

void TableViewCell::prepareForReuse() {
    setHighlighted(false);
    setSelected(false);
}

void TableViewCell::layoutSubviews() {
    ensureContentView();
    m_contentView->setFrame(bounds());
}

} // namespace ui
