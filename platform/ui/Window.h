#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace ui {

class Renderer;
class TouchDispatcher;
class ViewController;

// The root of the views on screen. Its root view controller's view fills it; presented screens
// and overlays (panels, toasts) are added on top of that view.
//
// Drawing. The window's renderer keeps what the window shows on a backing surface. It is made
// when something first wants the window's pixels (renderer() or displayIfNeeded(): the snapshot
// tool, a desktop window); from then on, a turn of the run loop in which anything the window shows
// changed redraws that in its Display phase, after the turn's layout pass. A window nobody looks
// at (the headless app) is never drawn.
//
// Where our platform differs from the phone: a window joins the application's list of windows
// when it is first made key and visible, not when it is made.
class Window : public View {
public:
    // As large as the main screen.
    Window();
    explicit Window(gfx::Rect frame);
    ~Window() override;

    bool isWindow() const override { return true; }

    std::shared_ptr<ViewController> rootViewController() const { return m_rootViewController; }
    // The new root's view replaces the old one's at once when the window is visible, else when
    // it is made visible.
    void setRootViewController(std::shared_ptr<ViewController> controller);

    // Shows the window with its root's view and makes it the application's key window.
    void makeKeyAndVisible();
    bool isVisible() const { return m_visible; }
    bool isKeyWindow() const;

    // Turns the fingers' down, moves and ups on this window into touches.
    TouchDispatcher& touchDispatcher();

    // The view the keyboard types into (View::becomeFirstResponder); none when there is none.
    std::shared_ptr<View> firstResponder() const { return m_firstResponder.lock(); }
    // Told after the first responder changes (a desktop's input method follows it).
    void setFirstResponderHandler(std::function<void()> handler) {
        m_firstResponderHandler = std::move(handler);
    }

    // Offers Escape to what is on top, as the views are stacked: each view's subviews from the
    // front back, then the view itself, then the controller whose view it is; hidden and fully
    // transparent views and what is inside them are passed over. The first that takes it ends the
    // search (an overlay, an alert, then a navigation controller that can go back). Answers
    // whether anything took it.
    bool performEscape();

    // Made on first use, which starts the drawing at each turn.
    Renderer& renderer();
    // Whether a display would draw anything: the renderer has damage (or is not made yet).
    bool needsDisplay() const;
    // Lays out what needs it, then redraws what changed; answers whether anything was drawn.
    bool displayIfNeeded();

private:
    friend class View;
    void setFirstResponder(std::weak_ptr<View> responder);
    void installRootView();

    std::shared_ptr<ViewController> m_rootViewController;
    std::unique_ptr<TouchDispatcher> m_touchDispatcher;
    std::unique_ptr<Renderer> m_renderer;
    std::weak_ptr<View> m_firstResponder;
    std::function<void()> m_firstResponderHandler;
    bool m_visible = false;
};

} // namespace ui
