#pragma once

#include <memory>

namespace ui {

class Touch;
class View;

// Something that can answer touches. A touch goes first to the view it hit; whatever a responder
// does not handle travels on to its next responder (a view's superview, or the controller whose
// view it is).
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

    // Told by the view whose controller this responder is (View::setViewController) just before
    // that view enters or leaves a window, and right after; view controllers turn these into
    // their appearance callbacks.
    virtual void controlledViewWillMoveToWindow(View* /*newWindow*/) {}
    virtual void controlledViewDidMoveToWindow() {}
};

} // namespace ui
