/*
 * Makes the content view at construction but inserts it at index 0 of the subviews only once a
 * shared_ptr owns the cell, on first access or first layout. Highlight and selection are plain
 * flags; prepareForReuse clears them through the virtual setters, so subclass overrides run too.
 */
#include "platform/ui/ReusableCell.h"

namespace ui {

ReusableCell::ReusableCell(std::string reuseIdentifier, gfx::Rect frame)
    : View(frame), m_reuseIdentifier(std::move(reuseIdentifier)),
      m_contentView(std::make_shared<View>(gfx::Rect{{0, 0}, frame.size})) {}

void ReusableCell::ensureContentView() {
    // A view takes subviews only once a std::shared_ptr holds it, which is after construction.
    if (!m_contentViewAdded && !weak_from_this().expired()) {
        m_contentViewAdded = true;
        // The cell may have been resized since construction sized the content view.
        m_contentView->setFrame(bounds());
        insertSubview(m_contentView, 0);
    }
}

const std::shared_ptr<View>& ReusableCell::contentView() {
    ensureContentView();
    return m_contentView;
}

void ReusableCell::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
}

void ReusableCell::setSelected(bool selected) {
    m_selected = selected;
}

void ReusableCell::prepareForReuse() {
    setHighlighted(false);
    setSelected(false);
}

void ReusableCell::layoutSubviews() {
    ensureContentView();
    m_contentView->setFrame(bounds());
}

} // namespace ui
