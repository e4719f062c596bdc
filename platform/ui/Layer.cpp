#include "platform/ui/Layer.h"

#include "platform/ui/View.h"

namespace ui {

void Layer::setCornerRadius(double radius) {
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    // Masking keeps the subviews inside the bounds, so the bounds hold everything that changes.
    m_owner.setNeedsDisplay();
    m_owner.invalidateOcclusion();
}

void Layer::setMasksToBounds(bool masks) {
    if (masks == m_masksToBounds)
        return;
    m_owner.damageExtent();
    m_masksToBounds = masks;
    m_owner.damageExtent();
}

void Layer::setBorderColor(gfx::Color color) {
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    if (m_borderWidth > 0)
        m_owner.setNeedsDisplay();
}

void Layer::setBorderWidth(double width) {
    if (width == m_borderWidth)
        return;
    m_borderWidth = width;
    m_owner.setNeedsDisplay();
}

} // namespace ui
