#pragma once

#include "platform/gfx/Color.h"

namespace ui {

class View;

// What a view's backing layer adds to the view for drawing: rounded corners, clipping to the
// bounds and a border. Every view owns exactly one, and each change is drawn again.
class Layer {
public:
    explicit Layer(View& owner) : m_owner(owner) {}
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Rounds the background and the border; the content and the subviews too when masking.
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks);
    // Opaque black until set; drawn only once the border has a width.
    gfx::Color borderColor() const { return m_borderColor; }
    void setBorderColor(gfx::Color color);
    // Drawn inside the bounds, over the subviews.
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);

private:
    View& m_owner;
    double m_cornerRadius = 0;
    bool m_masksToBounds = false;
    gfx::Color m_borderColor = gfx::Color::black();
    double m_borderWidth = 0;
};

} // namespace ui
