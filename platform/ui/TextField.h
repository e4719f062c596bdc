#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/TextInput.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class TextLayout;

enum class TextBorderStyle { None, RoundedRect };

// A one-line text input. A tap on it begins editing: it becomes its window's first responder,
// which is what the keyboard types into (TextInput), so one field of a window edits at a time. A
// field edits only while it is in a window; leaving the window ends its editing.
//
// While it edits it shows a caret, starting after the text; an input method's composition shows
// at the caret, underlined, until it is committed. A text wider than the field slides so that the
// caret stays in view. What is typed or pasted stays on one line: line breaks and tabs become
// spaces and other control characters are left out.
class TextField : public Control, public TextInput {
public:
    static constexpr double defaultFontSize = 17;

    explicit TextField(gfx::Rect frame = {});

    const std::string& text() const { return m_text; }
    // Puts the caret after the new text and ends a composition.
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
    // Held without owning it.
    std::shared_ptr<TextFieldDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { m_delegate = std::move(delegate); }

    bool isEditing() const { return isFirstResponder(); }
    // The caret's place in the text, in bytes.
    std::size_t caretIndex() const { return m_caret; }
    const std::string& markedText() const { return m_markedText; }

    // An enabled field can edit.
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    // Ends editing, dropping a composition; true when the field was editing.
    bool resignFirstResponder() override;

    // Typing, for the first responder; a field that is not editing takes none of it.
    void insertText(std::string_view text) override;
    void setMarkedText(std::string_view text, std::size_t caret) override;
    void deleteBackward() override;
    void deleteForward() override;
    void moveCaret(CaretMove move) override;
    // Asks the delegate (a chat screen sends); the field itself does nothing more.
    void insertReturn() override;
    gfx::Rect caretRectInWindow() const override;

    void touchesEnded(const Touch& touch) override;

    // The text, or the placeholder in grey while the text is empty, on one line centred
    // vertically, inset from the sides when the border is rounded; while editing, the caret and
    // the composition too.
    void draw(GraphicsContext& context, gfx::Rect rect) const override;

private:
    // What the field shows while editing, in its own coordinates: the text with the composition
    // at the caret, laid out on one line and slid so that the caret shows.
    struct EditingLook {
        std::shared_ptr<TextLayout> layout;
        gfx::Point origin;
        double caretX = 0;
        double markStartX = 0;
        double markEndX = 0;
        double lineHeight = 0;
    };
    EditingLook editingLook(gfx::Rect rect) const;
    static gfx::Rect caretRect(const EditingLook& look, gfx::Rect rect);
    // How far the text stays from the sides.
    double textInset() const;
    bool isComposing() const { return !m_markedText.empty(); }
    void setCaret(std::size_t index);

    std::string m_text;
    std::optional<std::string> m_placeholder;
    Font m_font = Font::systemFont(defaultFontSize);
    gfx::Color m_textColor = gfx::Color::black();
    TextAlignment m_textAlignment = TextAlignment::Natural;
    TextBorderStyle m_borderStyle = TextBorderStyle::None;
    std::weak_ptr<TextFieldDelegate> m_delegate;
    std::size_t m_caret = 0;
    std::string m_markedText;
    std::size_t m_markedCaret = 0;
};

} // namespace ui
