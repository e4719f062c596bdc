/*
 * Forwards desktop input to a window it holds weakly; once the window is gone, every call does
 * nothing or answers false. Touch calls go to the window's touch dispatcher, and all but press go
 * only while it tracks a touch, so a drag or release with no press before it is dropped. Scrolls
 * climb from the hit-tested view through its superviews. Keys and text go to the first responder
 * when it is a ui::TextInput.
 */
#include "platform/desktop/WindowInput.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"

#include <cmath>

namespace desktop {

namespace {

// A 667-point-high view steps about 76 points per notch, a 100-point one about 22; a zero or
// negative extent steps nothing.
double wheelStep(double extent) {
    return extent > 0 ? std::pow(extent, 2.0 / 3.0) : 0;
}

} // namespace

WindowInput::WindowInput(std::weak_ptr<ui::Window> window) : m_window(std::move(window)) {}

void WindowInput::press(gfx::Point location, double time) {
    if (auto window = m_window.lock())
        window->touchDispatcher().touchDown(location, time);
}

void WindowInput::drag(gfx::Point location, double time) {
    if (auto window = m_window.lock(); window && window->touchDispatcher().isTracking())
        window->touchDispatcher().touchMoved(location, time);
}

void WindowInput::release(gfx::Point location, double time) {
    if (auto window = m_window.lock(); window && window->touchDispatcher().isTracking())
        window->touchDispatcher().touchUp(location, time);
}

void WindowInput::cancel(double time) {
    if (auto window = m_window.lock(); window && window->touchDispatcher().isTracking())
        window->touchDispatcher().touchCancelled(time);
}

bool WindowInput::scroll(gfx::Point location, gfx::Point delta, ScrollUnit unit) {
    auto window = m_window.lock();
    // Non-finite or all-zero deltas answer false before any hit test.
    if (!window || !std::isfinite(delta.x) || !std::isfinite(delta.y) || (delta.x == 0 && delta.y == 0))
        return false;
    // Views that are not scroll views are passed over on the way up to the root.
    for (auto view = window->hitTest(location); view; view = view->superview()) {
        auto* scrollView = dynamic_cast<ui::ScrollView*>(view.get());
        if (!scrollView)
            continue;
        gfx::Point step = delta;
        if (unit == ScrollUnit::WheelNotches) {
            gfx::Size extent = scrollView->bounds().size;
            step = {delta.x * wheelStep(extent.width), delta.y * wheelStep(extent.height)};
        }
        // The offsets compared before and after show whether this view could still move; if it
        // stayed put, the loop hands the scroll to the scroll view around it.
        gfx::Point before = scrollView->contentOffset();
        scrollView->scrollByDelta(step);
        if (scrollView->contentOffset() != before)
            return true;
    }
    return false;
}

bool WindowInput::key(Key key) {
    auto window = m_window.lock();
    if (!window)
        return false;
    // The window answers Escape even when nothing takes text.
    if (key == Key::Escape)
        return window->performEscape();
    // With no text input, every key other than Escape answers false.
    auto input = textInput();
    if (!input)
        return false;
    using Move = ui::TextInput::CaretMove;
    switch (key) {
    case Key::Backspace:
        input->deleteBackward();
        break;
    case Key::Delete:
        input->deleteForward();
        break;
    case Key::Left:
        input->moveCaret(Move::Backward);
        break;
    case Key::Right:
        input->moveCaret(Move::Forward);
        break;
    case Key::Home:
        input->moveCaret(Move::ToStart);
        break;
    case Key::End:
        input->moveCaret(Move::ToEnd);
        break;
    case Key::Return:
        input->insertReturn();
        break;
    case Key::Escape:
        break;
    }
    // Every editing key answers true once a text input exists, whatever the edit changed.
    return true;
}

bool WindowInput::insertText(std::string_view text) {
    auto input = textInput();
    if (input)
        input->insertText(text);
    return input != nullptr;
}

bool WindowInput::setMarkedText(std::string_view text, std::size_t caret) {
    auto input = textInput();
    if (input)
        input->setMarkedText(text, caret);
    return input != nullptr;
}

std::shared_ptr<ui::TextInput> WindowInput::textInput() const {
    auto window = m_window.lock();
    auto responder = window ? window->firstResponder() : nullptr;
    auto* input = dynamic_cast<ui::TextInput*>(responder.get());
    // The aliasing constructor shares the responder's ownership while pointing at its TextInput
    // part, so the input lives as long as the returned pointer.
    return input ? std::shared_ptr<ui::TextInput>(responder, input) : nullptr;
}

} // namespace desktop
