#pragma once

#include <optional>

namespace ui {

class TextField;

// What a text field asks its delegate.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;

    // The return key was pressed in the field: the delegate acts on it (a chat screen sends).
    // The answer is whether the field should go on with its own handling; a one-line field has
    // none, so it is the delegate's to act.
    virtual std::optional<bool> textFieldShouldReturn(TextField& /*textField*/) { return std::nullopt; }
};

} // namespace ui
