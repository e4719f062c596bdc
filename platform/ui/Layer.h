#pragma once

#include "platform/gfx/Color.h"

namespace ui {

// What a view's backing layer adds to the view for drawing: rounded corners, clipping to the
// bounds and a border. Every view owns exactly one.
class Layer {
public:
    Layer() = default;
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius) { m_cornerRadius = radius; }
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks) { m_masksToBounds = masks; }
    // Opaque black until set; drawn only once the border has a width.
    gfx::Color borderColor() const { return m_borderColor; }
    void setBorderColor(gfx::Color color) { m_borderColor = color; }
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width) { m_borderWidth = width; }

private:
    double m_cornerRadius = 0;
    bool m_masksToBounds = false;
    gfx::Color m_borderColor = gfx::Color::black();
    double m_borderWidth = 0;
};

} // namespace ui
