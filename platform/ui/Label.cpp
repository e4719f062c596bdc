#include "platform/ui/Label.h"

#include "platform/ui/Screen.h"

#include <cmath>

namespace ui {

namespace {

double ceilToPixel(double points) {
    double scale = Screen::main().scale();
    return std::ceil(points * scale - 1e-9) / scale;
}

} // namespace

Label::Label(gfx::Rect frame) : View(frame) {
    setUserInteractionEnabled(false);
}

std::unique_ptr<TextLayout> Label::textLayout(std::optional<double> width) const {
    return std::make_unique<TextLayout>(m_text, m_font, width, m_numberOfLines, m_textAlignment);
}

gfx::Size Label::sizeThatFits(gfx::Size size) const {
    if (m_text.empty())
        return {0, 0};
    std::optional<double> width;
    if (m_numberOfLines != 1 && size.width > 0)
        width = size.width;
    gfx::Size measured = textLayout(width)->size();
    return {ceilToPixel(measured.width), ceilToPixel(measured.height)};
}

} // namespace ui
