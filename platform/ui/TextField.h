#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextAlignment.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

enum class TextBorderStyle { None, RoundedRect };

// A one-line text input. A tap on it begins editing: it becomes the first responder, which is
// what the keyboard types into; there is one keyboard, so at most one field edits at a time and
// a field that starts editing ends the other's. A field edits only while it is in a window, and
// leaving the window ends its editing.
//
// Where our platform differs from the phone: there is no keyboard yet, so text arrives through
// setText() and nothing draws a caret.
class TextField : public Control {
public:
    static constexpr double defaultFontSize = 17;

    explicit TextField(gfx::Rect frame = {});

    const std::string& text() const { return m_text; }
    void setText(std::string text);
    // Shown while the text is empty; none shows nothing.
    const std::optional<std::string>& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::optional<std::string> placeholder);
    const Font& font() const { return m_font; }
    void setFont(Font font);
    gfx::Color textColor() const { return m_textColor; }
    void setTextColor(gfx::Color color);
    TextAlignment textAlignment() const { return m_textAlignment; }
    void setTextAlignment(TextAlignment alignment);
    // A rounded border draws a thin grey frame with rounded corners through the layer.
    TextBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(TextBorderStyle style);

    bool isEditing() const { return m_editing; }
    // False when the field is not in a window or not enabled.
    bool becomeFirstResponder();
    // Ends editing; true when the field was editing.
    bool resignFirstResponder();

    void touchesEnded(const Touch& touch) override;
    void didMoveToWindow() override;

    // The text, or the placeholder in grey while the text is empty, on one line centred
    // vertically, inset from the sides when the border is rounded.
    void draw(GraphicsContext& context, gfx::Rect rect) const override;

private:
    std::string m_text;
    std::optional<std::string> m_placeholder;
    Font m_font = Font::systemFont(defaultFontSize);
    gfx::Color m_textColor = gfx::Color::black();
    TextAlignment m_textAlignment = TextAlignment::Natural;
    TextBorderStyle m_borderStyle = TextBorderStyle::None;
    bool m_editing = false;
};

} // namespace ui
