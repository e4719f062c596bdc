#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {

class TouchDispatcher;
class ViewController;

// The root of the views on screen. Its root view controller's view fills it; presented screens
// and overlays (panels, toasts) are added on top of that view.
//
// Where our platform differs from the phone: a window joins the application's list of windows
// when it is first made key and visible, not when it is made, and nothing draws it yet (the
// window exists, its views carry everything a renderer needs).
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

private:
    void installRootView();

    std::shared_ptr<ViewController> m_rootViewController;
    std::unique_ptr<TouchDispatcher> m_touchDispatcher;
    bool m_visible = false;
};

} // namespace ui
