#pragma once

#include "platform/gfx/Geometry.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace ui {
class TextInput;
class Window;
} // namespace ui

namespace desktop {

// What a desktop's pointer, touchscreen and keyboard mean to a window of the app, in the
// window's points, free of any toolkit. The desktop window calls it on the main run loop's turns.
//
// - A press, drag and release (the primary button, or a finger on a touchscreen) is a finger on
//   the phone: one touch through the window's touch dispatcher, so a drag scrolls a grid as a
//   finger would, with its deceleration, and a press and release in place is a tap. Each comes with
//   the time of its event on the run loop's clock (see EventClock), which the touch carries.
// - A wheel or touchpad scroll moves the innermost scroll view under the pointer that can still
//   move that way (an inner one at its end hands the scroll to the one around it), at once, with
//   no deceleration. A wheel's notches step by the scroll view's visible extent to the power 2/3,
//   as GTK's own scrolled windows do; a touchpad's deltas are points.
// - Typing goes to the window's first responder when it takes text (a text field a tap began
//   editing): committed and pasted text, an input method's composition, and the editing keys.
//   With no such responder it goes nowhere.
// - Escape acts on what is on top (ui::Window::performEscape): an overlay closes, an alert
//   takes its cancel action, and only then does the top screen go back.
class WindowInput {
public:
    enum class ScrollUnit { WheelNotches, Points };
    enum class Key { Backspace, Delete, Left, Right, Home, End, Return, Escape };

    explicit WindowInput(std::weak_ptr<ui::Window> window);
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    void press(gfx::Point location, double time);
    void drag(gfx::Point location, double time);
    void release(gfx::Point location, double time);
    void cancel(double time);

    // Answers whether a scroll view moved.
    bool scroll(gfx::Point location, gfx::Point delta, ScrollUnit unit);
    // Answers whether anything took the key.
    bool key(Key key);
    // Committed by the input method or pasted; answers whether a text input took it.
    bool insertText(std::string_view text);
    // The input method's composition and where its caret is in it (bytes); empty ends it.
    bool setMarkedText(std::string_view text, std::size_t caret);

    // What the keyboard types into now: the first responder when it takes text; else none.
    std::shared_ptr<ui::TextInput> textInput() const;

private:
    std::weak_ptr<ui::Window> m_window;
};

} // namespace desktop
