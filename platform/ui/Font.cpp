#include "platform/ui/Font.h"

#include <cmath>
#include <utility>

namespace ui {

const std::string& Font::systemFamily() {
    // Noto Sans CJK has Latin glyphs too, so mixed texts keep one family and one set of metrics.
    static const std::string family = "Noto Sans CJK SC";
    return family;
}

Font Font::systemFont(double pointSize) {
    return {systemFamily(), pointSize, Weight::Regular};
}

Font Font::boldSystemFont(double pointSize) {
    return {systemFamily(), pointSize, Weight::Bold};
}

Font::Font(std::string family, double pointSize, Weight weight)
    : m_family(std::move(family)), m_pointSize(std::isfinite(pointSize) && pointSize > 0 ? pointSize : 0),
      m_weight(weight) {}

} // namespace ui
