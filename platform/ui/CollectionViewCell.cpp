/*
 * Gives a collection view cell a content view that fills its bounds. The content view is inserted
 * as the bottom-most subview lazily, on first access or first layout, because insertion needs a
 * std::shared_ptr to own the cell. Reuse clears highlight and selection.
 */
#include "platform/ui/CollectionViewCell.h"

namespace ui {

CollectionViewCell::CollectionViewCell(gfx::Rect frame)
    : View(frame), m_contentView(std::make_shared<View>(gfx::Rect{{0, 0}, frame.size})) {}

void CollectionViewCell::ensureContentView() {
    // A view takes subviews only once a std::shared_ptr holds it, which is after construction.
    if (!m_contentViewAdded && !weak_from_this().expired()) {
        m_contentViewAdded = true;
        m_contentView->setFrame(bounds());
        insertSubview(m_contentView, 0);
    }
}

const std::shared_ptr<View>& CollectionViewCell::contentView() {
    ensureContentView();
    return m_contentView;
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
}

void CollectionViewCell::setSelected(bool selected) {
    m_selected = selected;
}

// Goes through the setters, so subclasses that override them also see the reset.
void CollectionViewCell::prepareForReuse() {
    setHighlighted(false);
    setSelected(false);
}

void CollectionViewCell::layoutSubviews() {
    ensureContentView();
    // Fits the content view to the bounds again on each layout, so it follows the cell when it is
    // resized.
    m_contentView->setFrame(bounds());
}

} // namespace ui
