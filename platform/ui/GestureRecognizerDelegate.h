#pragma once

#include <optional>

namespace ui {

class GestureRecognizer;

// Questions a gesture recogniser asks its delegate. Each answer is optional: std::nullopt means
// the delegate does not answer that question, and the recogniser's default applies.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    // Whether the recogniser may leave the possible state (recognise). Default yes.
    virtual std::optional<bool> gestureRecognizerShouldBegin(GestureRecognizer&) { return std::nullopt; }
};

} // namespace ui
