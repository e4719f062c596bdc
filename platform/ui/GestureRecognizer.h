#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/TargetActionList.h"

#include <memory>

namespace ui {

class Touch;
class View;

// Watches the touches that hit its view (or anything inside it) and recognises one gesture.
// Recognisers see a touch before the view it hit does; when one recognises with
// cancelsTouchesInView (the default), the hit view gets touchesCancelled instead of the rest of
// the touch. Its actions run when the state becomes began, changed, ended (recognised) or
// cancelled. After the touch it returns to possible.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    static constexpr State Recognized = State::Ended;

    GestureRecognizer() = default;
    virtual ~GestureRecognizer() = default;
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    State state() const { return m_state; }
    std::shared_ptr<View> view() const { return m_view.lock(); }
    bool isEnabled() const { return m_enabled; }
    // Disabling cancels a gesture in progress.
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { m_delegate = std::move(delegate); }

    template <class T, class S> void addTarget(const std::shared_ptr<T>& target, void (T::*action)(S&)) {
        m_actions.add(target, action, 1);
    }
    template <class T> void addTarget(const std::shared_ptr<T>& target, void (T::*action)()) {
        m_actions.add(target, action, 1);
    }
    void removeTarget(const void* target) { m_actions.remove(target, ~0u); }

    // Where the touch being recognised is (or last was), in the view's coordinates.
    gfx::Point locationInView(const View* view) const;

    // Driven by the touch dispatcher.
    virtual void touchesBegan(const Touch& touch);
    virtual void touchesMoved(const Touch& touch);
    virtual void touchesEnded(const Touch& touch);
    virtual void touchesCancelled(const Touch& touch);
    // Back to possible once the touch is over.
    virtual void reset();

protected:
    // Moves to the state and runs the actions when the state calls for it. Leaving possible asks
    // the delegate and the touched view first; when either says no, the recogniser fails instead.
    void setState(State state);

private:
    friend class View;
    bool shouldBegin();

    State m_state = State::Possible;
    bool m_enabled = true;
    bool m_cancelsTouchesInView = true;
    std::weak_ptr<View> m_view;
    std::weak_ptr<GestureRecognizerDelegate> m_delegate;
    TargetActionList<GestureRecognizer> m_actions;
    std::weak_ptr<View> m_touchedView;
    gfx::Point m_lastLocation; // in the window's coordinates
};

} // namespace ui
