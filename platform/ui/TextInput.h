#pragma once

#include "platform/gfx/Geometry.h"

#include <cstddef>
#include <string_view>

namespace ui {

// What a keyboard and an input method need of a text input, free of any toolkit: the desktop
// drives the window's first responder through it. Text is UTF-8; positions are byte offsets
// that always stand between whole characters.
class TextInput {
public:
    enum class CaretMove { Backward, Forward, ToStart, ToEnd };

    virtual ~TextInput() = default;

    // Committed text at the caret, in place of the marked text when there is some.
    virtual void insertText(std::string_view text) = 0;
    // An input method's composition (its preedit), shown at the caret, marked, until it is
    // committed or ended; an empty text ends it. caret: where the composition's own caret stands
    // in it, in bytes.
    virtual void setMarkedText(std::string_view text, std::size_t caret) = 0;
    // Backspace and Delete: the character before or after the caret.
    virtual void deleteBackward() = 0;
    virtual void deleteForward() = 0;
    virtual void moveCaret(CaretMove move) = 0;
    // The return key.
    virtual void insertReturn() = 0;
    // Where the caret is, in the window's coordinates (an input method shows its candidates by
    // it).
    virtual gfx::Rect caretRectInWindow() const = 0;
};

} // namespace ui
