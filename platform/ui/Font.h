#pragma once

#include <string>

namespace ui {

// A font: a family, a weight and a size in points. The system font is a CJK-capable sans serif,
// since the interface's texts are Chinese; text is measured and drawn with pango (TextLayout).
class Font {
public:
    enum class Weight { Regular, Bold };

    static Font systemFont(double pointSize);
    static Font boldSystemFont(double pointSize);
    static const std::string& systemFamily();

    Font(std::string family, double pointSize, Weight weight = Weight::Regular);

    const std::string& family() const { return m_family; }
    double pointSize() const { return m_pointSize; }
    Weight weight() const { return m_weight; }
    Font withSize(double pointSize) const { return {m_family, pointSize, m_weight}; }

    bool operator==(const Font&) const = default;

private:
    std::string m_family;
    double m_pointSize;
    Weight m_weight;
};

} // namespace ui
