#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {

// A view showing a text. Labels take no touches unless told to. The text is measured by
// TextLayout, so a renderer that draws textLayout() draws what sizeThatFits measured.
class Label : public View {
public:
    static constexpr double defaultFontSize = 17;

    explicit Label(gfx::Rect frame = {});

    const std::string& text() const { return m_text; }
    void setText(std::string text);
    const Font& font() const { return m_font; }
    void setFont(Font font);
    gfx::Color textColor() const { return m_textColor; }
    void setTextColor(gfx::Color color);
    TextAlignment textAlignment() const { return m_textAlignment; }
    void setTextAlignment(TextAlignment alignment);
    // 0: as many lines as the text needs; 1 (the default) keeps it on one line.
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);

    // A label of one line answers the whole text's width; one of several lines wraps at the
    // given width (when there is one). Sizes are rounded up to whole pixels of the main screen;
    // an empty text measures 0 x 0.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    // The text laid out for a given width (none: unwrapped).
    std::unique_ptr<TextLayout> textLayout(std::optional<double> width) const;

    // The text laid out at the width of the rect, centred vertically (from the top when it is
    // taller), aligned across it; one line ellipsises what does not fit.
    void draw(GraphicsContext& context, gfx::Rect rect) const override;

private:
    void textDidChange();

    std::string m_text;
    Font m_font = Font::systemFont(defaultFontSize);
    gfx::Color m_textColor = gfx::Color::black();
    TextAlignment m_textAlignment = TextAlignment::Natural;
    int m_numberOfLines = 1;
    // What the last draw laid out, kept while the text and the width stay.
    mutable std::unique_ptr<TextLayout> m_drawnLayout;
    mutable double m_drawnWidth = 0;
};

} // namespace ui
