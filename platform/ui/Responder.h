#pragma once

#include <memory>

namespace ui {

class Touch;
class View;

// Something that can answer touches and keys. A touch goes first to the view it hit; whatever a
// responder does not handle travels on to its next responder (a view's superview, or the
// controller whose view it is). The keyboard types into a window's first responder.
class Responder {
public:
    Responder() = default;
    virtual ~Responder() = default;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;

    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

    // The defaults pass the touch on to the next responder.
    virtual void touchesBegan(const Touch& touch);
    virtual void touchesMoved(const Touch& touch);
    virtual void touchesEnded(const Touch& touch);
    virtual void touchesCancelled(const Touch& touch);

    // The first responder: at most one per window, what the keyboard types into. Only a
    // responder that can become it does (views implement the window's side). resign answers
    // whether this was the first responder.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder() { return false; }
    virtual bool resignFirstResponder() { return false; }
    virtual bool isFirstResponder() const { return false; }

    // Escape, offered to what is on top of the window first (Window::performEscape): answers
    // whether this responder took it. An overlay closes, an alert cancels, a navigation goes back.
    virtual bool accessibilityPerformEscape() { return false; }

    // Told by the view whose controller this responder is (View::setViewController) just before
    // that view enters or leaves a window, and right after; view controllers turn these into
    // their appearance callbacks.
    virtual void controlledViewWillMoveToWindow(View* /*newWindow*/) {}
    virtual void controlledViewDidMoveToWindow() {}
};

} // namespace ui
